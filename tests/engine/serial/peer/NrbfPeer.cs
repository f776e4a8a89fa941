// A peer for the save-format tests that uses the reference serialiser
// (BinaryFormatter) on the same classes the game writes:
//
//   write LISTING_FILE OUT_FILE   builds the record the listing describes and
//                                 serialises it to OUT_FILE
//   read IN_FILE [RESAVE_FILE]    deserialises IN_FILE, prints its listing and,
//                                 if asked, serialises it again to RESAVE_FILE
//   bench COUNT IN_FILE           loads IN_FILE once, then times COUNT saves
//                                 and COUNT loads of it in memory and prints
//                                 "save_us=<µs per save> load_us=<µs per load>"
//
// Its files name the library of the classes after this assembly; it reads a
// file whatever library that names.
//
// Exit status 0 on success, 1 with a message on standard error otherwise.
using System;
using System.Diagnostics;
using System.Globalization;
using System.IO;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;

// Finds this peer's classes by type name whatever library a file names.
sealed class AnyLibrary : SerializationBinder
{
    public override Type BindToType(string assemblyName, string typeName)
    {
        return typeof(NrbfPeer).Assembly.GetType(typeName) ?? Type.GetType(typeName);
    }
}

static class NrbfPeer
{
    static byte[] Save(object record)
    {
        var stream = new MemoryStream();
        new BinaryFormatter().Serialize(stream, record);
        return stream.ToArray();
    }

    static object LoadAnyLibrary(byte[] bytes)
    {
        var formatter = new BinaryFormatter();
        formatter.Binder = new AnyLibrary();
        return formatter.Deserialize(new MemoryStream(bytes));
    }

    static object Load(byte[] bytes)
    {
        return new BinaryFormatter().Deserialize(new MemoryStream(bytes));
    }

    static void Bench(int count, byte[] file)
    {
        object record = LoadAnyLibrary(file);
        byte[] saved = Save(record);
        // Warm up the JIT and the formatter's type caches before timing.
        for (int i = 0; i < count / 10 + 1; ++i) Load(Save(record));
        var clock = Stopwatch.StartNew();
        for (int i = 0; i < count; ++i) saved = Save(record);
        double saveUs = clock.Elapsed.TotalMilliseconds * 1000.0 / count;
        clock.Restart();
        for (int i = 0; i < count; ++i) record = Load(saved);
        double loadUs = clock.Elapsed.TotalMilliseconds * 1000.0 / count;
        Console.WriteLine(string.Format(CultureInfo.InvariantCulture, "save_us={0:F3} load_us={1:F3}", saveUs, loadUs));
    }

    static int Run(string[] args)
    {
        if (args.Length == 3 && args[0] == "write")
        {
            File.WriteAllBytes(args[2], Save(MemberListing.Parse(File.ReadAllText(args[1]))));
            return 0;
        }
        if ((args.Length == 2 || args.Length == 3) && args[0] == "read")
        {
            object record = LoadAnyLibrary(File.ReadAllBytes(args[1]));
            Console.WriteLine(MemberListing.Print(record));
            if (args.Length == 3) File.WriteAllBytes(args[2], Save(record));
            return 0;
        }
        if (args.Length == 3 && args[0] == "bench")
        {
            Bench(int.Parse(args[1], CultureInfo.InvariantCulture), File.ReadAllBytes(args[2]));
            return 0;
        }
        Console.Error.WriteLine("usage: write LISTING OUT | read IN [RESAVE] | bench COUNT IN");
        return 1;
    }

    static int Main(string[] args)
    {
        try
        {
            return Run(args);
        }
        catch (Exception e)
        {
            Console.Error.WriteLine("peer: " + e.GetType().Name + ": " + e.Message);
            return 1;
        }
    }
}
