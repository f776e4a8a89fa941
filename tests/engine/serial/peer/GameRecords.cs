// The game's save records as C# classes, declared the way the save files
// name them: no namespace, members in file order. BinaryFormatter writes
// fields in declaration order, so the order here is the order of the
// records' members.
using System;

[Serializable]
public class WeaponPower
{
    public int Power;
    public int damage;
}

[Serializable]
public class GameData
{
    public bool isGameStartedFirstTime;
    public int secondaryWeapon;
    public int primaryWeapon;
    public bool isMusicOn;
    public int PlayerXP;
    public bool doubleCoins;
    public int currentLevel;
    public int selectedPlayer;
    public int selectedWeapon;
    public int _coins;
    public int highScore;
    public int _killed;
    public bool[] players;
    public bool[] levels;
    public bool[] weapons;
    public int[] WeaponUpgradeLevel;
    public bool[] achievements;
    public bool[] collectedItems;
    public float TotalTimePlayed;
    public int rewardCounter;
    public float _BgV;
    public float _SfxV;
    public int _HeadShots;
    public int _toucSensitivity;
    public WeaponPower[] wp;
    public float _masterVolume;
}

[Serializable]
public class SaveRewardActive
{
    public int timePass;
    public int index;
}

[Serializable]
public class SaveDateTime
{
    public DateTime time;
    public int index;
}

[Serializable]
public class SaveDaily
{
    public DateTime time;
    public int dia;
}

// Not a game record: exercises the parts of the format the game's records do
// not use (strings, Int64, Object[] arrays, a class-typed member), so they are
// proven against the reference serialiser too.
[Serializable]
public class InteropProbe
{
    public string name;
    public string alias;
    public string missing;
    public long big;
    public DateTime utc;
    public DateTime plain;
    public WeaponPower single;
    public object[] items;
    public int[] codes;
    public int[] codesAgain;
    public bool[] flags;
}
