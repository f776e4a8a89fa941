// The one-line text form of a record that the C++ tests and this peer both
// produce and compare:
//
//   ClassName{member=value,...}   class object, members in declaration order
//   null  true  false  42         null, Boolean, Int32 or Int64
//   0x3f000000                    Single, as its IEEE-754 bits
//   638400000000000000:Local      DateTime: ticks and kind
//   "text"                        string; \" \\ and \uXXXX (UTF-16 units) for
//                                 anything outside printable ASCII
//   [a,b,c]                       array
//   @3                            the object printed in full as the 4th
//                                 (0 is the root): a shared reference
//
// The parser is the inverse, guided by the declared field types.
using System;
using System.Collections.Generic;
using System.Globalization;
using System.Reflection;
using System.Runtime.CompilerServices;
using System.Runtime.Serialization;
using System.Text;

sealed class ReferenceIdentity : IEqualityComparer<object>
{
    public new bool Equals(object a, object b) { return ReferenceEquals(a, b); }
    public int GetHashCode(object o) { return RuntimeHelpers.GetHashCode(o); }
}

static class MemberListing
{
    static FieldInfo[] FieldsOf(Type type)
    {
        MemberInfo[] members = FormatterServices.GetSerializableMembers(type);
        var fields = new FieldInfo[members.Length];
        for (int i = 0; i < members.Length; ++i) fields[i] = (FieldInfo)members[i];
        return fields;
    }

    public static string Print(object root)
    {
        var text = new StringBuilder();
        new Printer(text).Value(root);
        return text.ToString();
    }

    sealed class Printer
    {
        readonly StringBuilder text;
        readonly Dictionary<object, int> seen = new Dictionary<object, int>(new ReferenceIdentity());

        public Printer(StringBuilder text) { this.text = text; }

        public void Value(object value)
        {
            if (value == null) { text.Append("null"); return; }
            Type type = value.GetType();
            if (!type.IsValueType)
            {
                int ordinal;
                if (seen.TryGetValue(value, out ordinal)) { text.Append('@').Append(ordinal); return; }
                seen.Add(value, seen.Count);
            }
            if (value is bool) text.Append((bool)value ? "true" : "false");
            else if (value is int) text.Append(((int)value).ToString(CultureInfo.InvariantCulture));
            else if (value is long) text.Append(((long)value).ToString(CultureInfo.InvariantCulture));
            else if (value is float) text.Append("0x").Append(BitConverter.ToInt32(BitConverter.GetBytes((float)value), 0).ToString("x8"));
            else if (value is DateTime) text.Append(((DateTime)value).Ticks.ToString(CultureInfo.InvariantCulture)).Append(':').Append(((DateTime)value).Kind);
            else if (value is string) Quoted((string)value);
            else if (value is Array) Elements((Array)value);
            else Object(value, type);
        }

        void Quoted(string value)
        {
            text.Append('"');
            foreach (char c in value)
            {
                if (c == '"' || c == '\\') text.Append('\\').Append(c);
                else if (c >= 0x20 && c < 0x7f) text.Append(c);
                else text.Append("\\u").Append(((int)c).ToString("x4"));
            }
            text.Append('"');
        }

        void Elements(Array array)
        {
            text.Append('[');
            for (int i = 0; i < array.Length; ++i)
            {
                if (i > 0) text.Append(',');
                Value(array.GetValue(i));
            }
            text.Append(']');
        }

        void Object(object value, Type type)
        {
            text.Append(type.Name).Append('{');
            FieldInfo[] fields = FieldsOf(type);
            for (int i = 0; i < fields.Length; ++i)
            {
                if (i > 0) text.Append(',');
                text.Append(fields[i].Name).Append('=');
                Value(fields[i].GetValue(value));
            }
            text.Append('}');
        }
    }

    public static object Parse(string listing)
    {
        var parser = new Parser(listing);
        object root = parser.Value(typeof(object));
        parser.End();
        return root;
    }

    sealed class Parser
    {
        readonly string text;
        int at;
        readonly List<object> ordinals = new List<object>();

        public Parser(string text) { this.text = text.Trim(); }

        public void End()
        {
            if (at != text.Length) throw Fault("text after the record");
        }

        Exception Fault(string what)
        {
            return new FormatException("listing, character " + at + ": " + what);
        }

        bool Take(string token)
        {
            if (string.CompareOrdinal(text, at, token, 0, token.Length) != 0) return false;
            at += token.Length;
            return true;
        }

        void Expect(string token)
        {
            if (!Take(token)) throw Fault("expected '" + token + "'");
        }

        string Word()
        {
            int start = at;
            while (at < text.Length && (char.IsLetterOrDigit(text[at]) || text[at] == '_' || text[at] == '-')) ++at;
            if (start == at) throw Fault("expected a name or number");
            return text.Substring(start, at - start);
        }

        public object Value(Type declared)
        {
            if (Take("null")) return null;
            if (Take("@"))
            {
                int ordinal = int.Parse(Word(), CultureInfo.InvariantCulture);
                if (ordinal >= ordinals.Count || ordinals[ordinal] == null) throw Fault("bad back reference");
                return ordinals[ordinal];
            }
            if (declared == typeof(bool))
            {
                if (Take("true")) return true;
                Expect("false");
                return false;
            }
            if (declared == typeof(int)) return int.Parse(Word(), CultureInfo.InvariantCulture);
            if (declared == typeof(long)) return long.Parse(Word(), CultureInfo.InvariantCulture);
            if (declared == typeof(float))
            {
                Expect("0x");
                int bits = int.Parse(Word(), NumberStyles.HexNumber, CultureInfo.InvariantCulture);
                return BitConverter.ToSingle(BitConverter.GetBytes(bits), 0);
            }
            if (declared == typeof(DateTime))
            {
                long ticks = long.Parse(Word(), CultureInfo.InvariantCulture);
                Expect(":");
                var kind = (DateTimeKind)Enum.Parse(typeof(DateTimeKind), Word());
                return new DateTime(ticks, kind);
            }
            if (declared == typeof(string)) return Register(ReadQuoted());
            if (declared.IsArray) return ReadArray(declared.GetElementType());
            return ReadObject(declared);
        }

        object Register(object value)
        {
            ordinals.Add(value);
            return value;
        }

        string ReadQuoted()
        {
            Expect("\"");
            var value = new StringBuilder();
            while (!Take("\""))
            {
                if (at >= text.Length) throw Fault("unterminated string");
                char c = text[at++];
                if (c != '\\') { value.Append(c); continue; }
                if (Take("u"))
                {
                    value.Append((char)int.Parse(text.Substring(at, 4), NumberStyles.HexNumber, CultureInfo.InvariantCulture));
                    at += 4;
                }
                else value.Append(text[at++]);
            }
            return value.ToString();
        }

        // The array's ordinal comes before its elements', as in printing.
        object ReadArray(Type element)
        {
            int ordinal = ordinals.Count;
            ordinals.Add(null);
            var items = new List<object>();
            Expect("[");
            while (!Take("]"))
            {
                if (items.Count > 0) Expect(",");
                items.Add(Value(element));
            }
            Array array = Array.CreateInstance(element, items.Count);
            for (int i = 0; i < items.Count; ++i) array.SetValue(items[i], i);
            ordinals[ordinal] = array;
            return array;
        }

        object ReadObject(Type declared)
        {
            string name = Word();
            Type type = Type.GetType(name);
            if (type == null || !declared.IsAssignableFrom(type)) throw Fault("no class " + name + " fits here");
            object value = Register(FormatterServices.GetUninitializedObject(type));
            Expect("{");
            FieldInfo[] fields = FieldsOf(type);
            for (int i = 0; i < fields.Length; ++i)
            {
                if (i > 0) Expect(",");
                Expect(fields[i].Name);
                Expect("=");
                fields[i].SetValue(value, Value(fields[i].FieldType));
            }
            Expect("}");
            return value;
        }
    }
}
