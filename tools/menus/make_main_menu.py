#!/usr/bin/env python3
"""Writes the main menu, generated so that its layout reads as a plan and
its many cross-references (the shop's lists of locks, prices and models,
45 task rows, the slides of each panel) stay consistent:

  content/scenes/MainMenu.json   the main menu at build position 0: the
      night street behind it, the menu, the weapon shop with its models,
      the task list, the statistics, the settings panel
      (tools/menus/settings_panel.py) and the daily-reward panel,
      the dialogs, the music; MM_manager, MM_Animation and the focus for
      keyboards and gamepads
  content/templates/menu_task_row.json  a row of the task list
  content/textures/menu_*.png    its pictures (tools/menus/icons.py)

from the tables in content/menus/ (shop.json, tasks.json, links.json) and
the weapon models of tools/weapons/view_models.py.

Run this after changing a table or the plan and commit the result. Nothing
in the build runs it.

Usage: tools/menus/make_main_menu.py [--check]
  --check  exits 1 when a committed file differs from what the plan makes
           (pictures by their pixels).
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import generated_files  # noqa: E402
import backdrop  # noqa: E402
import icons  # noqa: E402
import settings_panel  # noqa: E402
from ui import (ACCENT, BUTTON, DIM, GOLD, GREY, PALE, PANEL, RED, at, bar, button, call, card, fill,  # noqa: E402
                hidden_number, icon, image, label, rect, slide, ui)

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TASK_KINDS = {"kill": [0, 4, 8, 12, 16, 20, 37, 39, 41], "minutes played": [1, 5, 9, 13, 17, 21, 24, 28, 31, 34],
              "head shots": [3, 7, 11, 15, 19, 23, 26, 30, 33, 36], "none": [27]}
MISSION_TASKS = [2, 6, 10, 14, 18, 22, 25, 29, 32, 35, 38, 40, 42, 43, 44]

LEFT, RIGHT, TOP, BOTTOM = 0, 1, 2, 3
MM = "menuManager"      # the object with MM_manager and MM_Animation
ANIM = "menuAnimation"  # MM_Animation's id
MGR = "menuManagerComponent"


def read_table(name):
    with open(os.path.join(ROOT, "content", "menus", name)) as f:
        return json.load(f)


def check_tables(shop, tasks):
    weapons = shop["weapons"]
    if len(weapons) != 4:
        sys.exit("shop.json: the save record has four weapons; the shop lists %d" % len(weapons))
    if len(shop["upgradePrice"]) != 5:
        sys.exit("shop.json: upgradePrice needs an entry for each upgrade level 0 to 4")
    rows = tasks["tasks"]
    if [r["task"] for r in rows] != list(range(45)):
        sys.exit("tasks.json: one row per task, 0 to 44 in order")
    for r in rows:
        kind = next((k for k, ids in TASK_KINDS.items() if r["task"] in ids), None)
        if kind is None:
            kind = "clear mission %d" % (MISSION_TASKS.index(r["task"]) + 1)
        if r["kind"] != kind:
            sys.exit("tasks.json: task %d counts %s, not %s" % (r["task"], kind, r["kind"]))
        if r["goal"] < 0 or r["medals"] < 0:
            sys.exit("tasks.json: task %d: goals and rewards are 0 or more" % r["task"])


# ---------------------------------------------------------------- pieces

def balance(oid, name, layout, picture, text_id, slide_item=None):
    """A balance: its picture and the number beside it."""
    extra = [slide_item] if slide_item else []
    return ui(oid, name, [layout] + extra, [
        icon(oid + "Icon", "Icon", at((0, 0.5), (0, 0), (34, 34), (0, 0.5)), picture),
        label(text_id, "Amount", "0", rect((0, 0), (1, 1), (44, 0), (-44, 0), (0, 0.5)), 26, PALE, True, align=3)])


def back_button(oid, calls, anchor=(1, 1), position=(-24, -18)):
    return button(oid, "Back", at(anchor, position, (150, 52)), "BACK", calls, size=22)


def panel_title(oid, text_value, layout):
    return label(oid, "Title", text_value, layout, 38, PALE, True, align=3)


def dialog(oid, name, title, body, buttons, children=None, size=(620, 300)):
    """A dialog: the screen dimmed behind a card with a title, a line of text and its buttons."""
    kids = [label(oid + "Title", "Title", title, at((0.5, 1), (0, -26), (size[0] - 60, 44), (0.5, 1)), 30, PALE, True),
            label(oid + "Body", "Body", body, at((0.5, 1), (0, -84), (size[0] - 80, 90), (0.5, 1)), 21, GREY)]
    kids += children or []
    n = len(buttons)
    for k, (bid, caption, calls, accent) in enumerate(buttons):
        x = (k - (n - 1) / 2) * 200
        kids.append(button(bid, caption.title(), at((0.5, 0), (x, 28), (180, 56), (0.5, 0)), caption, calls,
                           ACCENT if accent else BUTTON, 22))
    # The card is the dialog's "Panel": what the shop shows or hides inside a dialog hangs from it.
    return image(oid, name, fill(), DIM, [card(oid + "Card", "Panel", at((0.5, 0.5), (0, 0), size), kids)],
                 active=False)


# ---------------------------------------------------------------- the main menu panel

def main_menu_panel(links):
    column = image("menuColumn", "Column", rect((0, 0), (0, 1), (0, 0), (470, 0), (0, 0.5)), (1, 1, 1, 1),
                   texture="menu_fade", blocks=False)
    title = label("menuTitle", "Title", "GRAVE SHIFT", at((0, 1), (56, -52), (520, 84), (0, 1)), 64, RED, True,
                  align=3, outline=True)
    subtitle = label("menuSubtitle", "Subtitle", "The night the town stopped sleeping",
                     at((0, 1), (60, -128), (520, 32), (0, 1)), 21, PALE, align=3)
    entries = [
        # Level selection and the daily rewards come after their ad moments; an
        # ad that is not ready goes straight on.
        ("menuPlay", "Play", "PLAY", [call("ads/admob", "ShowLevelSelectionInterstitialAd"), call("menuAnalytics", "_senPlaybtn")], True),
        ("menuShop", "Open Shop", "SHOP", [call(ANIM, "MenuToShop"), call(MGR, "MenutoShop"), call(MGR, "Open_Waapon"),
                                            call("menuAnalytics", "weaponshope"), call("menuAnalytics", "SendShopeOpened")], False),
        ("menuTasks", "Open Tasks", "TASKS", [call(ANIM, "MenuToQuest"), call("taskList", "resetQuest"),
                                              call("menuAnalytics", "sendQuest")], False),
        ("menuStatistics", "Open Statistics", "STATISTICS", [call(MGR, "MenuToScore"), call(ANIM, "MenuToScore"),
                                                             call("menuAnalytics", "sendStats")], False),
        ("menuDailyReward", "Open Daily Reward", "DAILY REWARD",
         [call("ads/admob", "ShowRewardIntrestitial"), call("dailyRewards/calendarRoot", "Show"),
          call("menuAnalytics", "SendOpenReward")], False),
        ("menuSettings", "Open Settings", "SETTINGS",
         [call(ANIM, "MenuToSetting"), call("menuAnalytics", "SendActionButtonPressedEvent", "SETTINGS")], False),
        ("menuArena", "Arena", "ARENA",
         [call("launcher", "OpenScene", "Arena"), call("menuAnalytics", "SendActionButtonPressedEvent", "ARENA")], False),
        ("menuQuit", "Quit", "QUIT", [call(ANIM, "ShowExitWindow")], False),
    ]
    buttons = []
    for k, (oid, name, caption, calls, accent) in enumerate(entries):
        kids = []
        if oid == "menuTasks":
            # The badge with the number of tasks ready to claim.
            kids = [image("taskBadge", "Badge", at((1, 0.5), (-14, 0), (52, 34), (1, 0.5)), (0.62, 0.08, 0.05, 1),
                          [label("taskBadgeText", "Count", "00", fill(), 20, PALE, True)], blocks=False)]
        buttons.append(button(oid, name, at((0, 1), (60, -190 - 62 * k), (330, 52), (0, 1)), caption, calls,
                              ACCENT if accent else BUTTON, 24, kids, caption_layout=rect((0, 0), (1, 1), (22, 0), (-44, 0)),
                              align=3))
    hint = label("menuKeysHint", "Keys", "Arrows or Tab to move, Enter to choose, Esc to go back",
                 at((0, 0), (60, 22), (520, 24), (0, 0)), 15, GREY, align=3)
    balances = image("menuBalances", "Balances", at((1, 1), (-24, -20), (330, 56), (1, 1)), PANEL, [
        balance("menuCash", "Coins", at((0, 0.5), (18, 0), (140, 40), (0, 0.5)), "menu_coin", "menuCashText"),
        balance("menuMedals", "Medals", at((0, 0.5), (172, 0), (140, 40), (0, 0.5)), "menu_medal", "menuMedalText")])
    gift = button("menuGift", "Free Gift", at((1, 1), (-24, -92), (330, 56), (1, 1)), "FREE GIFT",
                  [call(MGR, "GiveExtraFree")], (0.45, 0.32, 0.08, 0.95), 22,
                  [icon("menuGiftIcon", "Icon", at((0, 0.5), (14, 0), (38, 38), (0, 0.5)), "menu_gift")])
    gift_text = label("menuGiftText", "Gift Message", "A free gift every day",
                      at((1, 1), (-24, -152), (330, 60), (1, 1)), 17, GOLD, align=1)
    privacy = button("menuPrivacy", "Privacy", at((1, 0), (-24, 20), (170, 40), (1, 0)), "PRIVACY",
                     [call(MGR, "QuillfenPrivacy")], size=16)
    partner = button("menuMoreGames", "More Games", at((1, 0), (-206, 20), (170, 40), (1, 0)), "MORE GAMES",
                     [call(MGR, "OpenPellary")], size=16)
    return ui("mainMenuPanel", "MainMenu", [fill(), slide(LEFT, LEFT, 0.45)],
              [column, title, subtitle] + buttons + [hint, balances, gift, gift_text, privacy, partner])


# ---------------------------------------------------------------- the shop

def weapon_entry(n, w, price_icon):
    oid = f"gunEntry{n}"
    y = -20 - 92 * n
    kids = [
        label(oid + "Name", "Name", w["name"], rect((0, 0.45), (1, 1), (18, -4), (-36, 0), (0, 1)), 22, PALE, True,
              align=6),
        icon(oid + "Lock", "lock", at((1, 0.5), (-14, 0), (40, 40), (1, 0.5)), "menu_lock"),
        image(oid + "Primary", "primary", at((0, 0), (18, 10), (104, 26), (0, 0)), (0.62, 0.08, 0.05, 1),
              [label(oid + "PrimaryText", "Text", "PRIMARY", fill(), 14, PALE, True)], blocks=False),
        image(oid + "Secondary", "secondary", at((0, 0), (128, 10), (120, 26), (0, 0)), (0.16, 0.3, 0.62, 1),
              [label(oid + "SecondaryText", "Text", "SECONDARY", fill(), 14, PALE, True)], blocks=False),
        ui(oid + "Price", "price", [at((1, 0), (-64, 8), (110, 30), (1, 0))], [
            icon(oid + "PriceIcon", "Icon", at((0, 0.5), (0, 0), (26, 26), (0, 0.5)), price_icon),
            label(oid + "PriceText", "Text", str(w["price"]), rect((0, 0), (1, 1), (32, 0), (-32, 0), (0, 0.5)), 20,
                  GOLD, True, align=3)]),
    ]
    return button(oid, f"Weapon {n}", at((0, 1), (20, y), (330, 82), (0, 1)), "", [call(MGR, "SelectGun", n)],
                  children=kids)


def item_entry(oid, name, caption, item, y, picture_children):
    return button(oid, name, at((0, 1), (20, y), (330, 56), (0, 1)), caption, [call(MGR, "openOtherItem", item)],
                  size=22, children=picture_children, caption_layout=rect((0, 0), (1, 1), (70, 0), (-70, 0)), align=3)


def stat_row(oid, caption, y, bar_id, color):
    return ui(oid, caption.title(), [at((0, 1), (0, y), (340, 56), (0, 1))], [
        label(oid + "Caption", "Caption", caption, rect((0, 0.5), (1, 1)), 18, GREY, True, align=3),
        bar(bar_id, "Bar", rect((0, 0), (1, 0.45)), color)])


def shop_panel(shop):
    weapons = shop["weapons"]
    header = image("shopHeader", "Header", rect((0, 1), (1, 1), (0, 0), (0, 76), (0.5, 1)), PANEL, [
        panel_title("shopTitle", "ARMORY", at((0, 0.5), (24, 0), (300, 50), (0, 0.5))),
        balance("shopCash", "Coins", at((1, 0.5), (-690, 0), (150, 40), (0, 0.5)), "menu_coin", "shopCashText",
                slide(TOP, TOP, 0.25)),
        balance("shopMedals", "Medals", at((1, 0.5), (-530, 0), (150, 40), (0, 0.5)), "menu_medal", "shopMedalText",
                slide(TOP, TOP, 0.25)),
        button("shopStore", "Store", at((1, 0.5), (-190, 0), (150, 52), (1, 0.5)), "STORE",
               [call(MGR, "ShoptoStores"), call(ANIM, "ShopToStore"), call(MGR, "openurl", read_table("links.json")["storePage"])],
               size=20),
        back_button("shopBack", [call(MGR, "ShoptoMenu"), call(ANIM, "ShopToMenu")], (1, 0.5), (-24, 0)),
    ])
    list_plate = image("shopList", "Weapon List", rect((0, 0), (0, 1), (0, -38), (370, -76), (0, 0.5)), PANEL, [])
    entries = [weapon_entry(n, w, "menu_coin" if w["coins"] else "menu_medal") for n, w in enumerate(weapons)]
    items_caption = label("shopItemsCaption", "Items", "ITEMS", at((0, 1), (24, -392), (300, 28), (0, 1)), 18, GREY,
                          True, align=3)
    grenade = item_entry("itemGrenade", "Grenades", "GRENADES", "grenade", -426,
                         [{"id": "itemGrenadeIcon", "name": "Icon", "layer": "UI", "components": [
                             at((0, 0.5), (16, 0), (40, 40), (0, 0.5)),
                             {"type": "IconImage", "icon": "grenade", "color": [0.7, 0.8, 0.5, 1]}]}])
    armor = item_entry("itemArmor", "Armour", "ARMOUR", "armor", -492,
                       [icon("itemArmorIcon", "Icon", at((0, 0.5), (16, 0), (40, 40), (0, 0.5)), "menu_shield")])
    list_plate["children"] = entries + [items_caption, grenade, armor]

    name = label("shopGunName", "Weapon Name", weapons[0]["name"], at((0.5, 1), (-40, -96), (520, 50), (0.5, 1)), 34,
                 PALE, True, outline=True)
    levels = []
    for level in range(5):
        pips = [icon(f"level{level}Pip{k}", f"Pip {k + 1}", at((0, 0.5), (40 * k, 0), (32, 32), (0, 0.5)),
                     "menu_pip_on" if k < level else "menu_pip_off") for k in range(4)]
        levels.append(ui(f"upgradeLevel{level}", f"Level {level}", [at((0.5, 0), (-40, 150), (152, 32), (0.5, 0))],
                         pips, active=level == 0))
    level_caption = label("shopLevelCaption", "Level Caption", "UPGRADES", at((0.5, 0), (-40, 186), (300, 24), (0.5, 0)),
                          16, GREY, True)
    item_count = label("shopItemCount", "Item Count", "", at((0.5, 0), (-40, 108), (400, 30), (0.5, 0)), 22, GOLD, True)

    side = image("shopSide", "Details", rect((1, 0), (1, 1), (0, -38), (390, -76), (1, 0.5)), PANEL, [])
    sliders = ui("shopSliders", "CSliders", [at((0, 1), (24, -24), (340, 200), (0, 1))], [
        stat_row("statRange", "RANGE", 0, "slPower", (0.85, 0.55, 0.2, 1)),
        stat_row("statDamage", "DAMAGE", -66, "slDamage", (0.85, 0.2, 0.15, 1)),
        stat_row("statAccuracy", "ACCURACY", -132, "slAccuracy", (0.3, 0.6, 0.9, 1))])
    buy = button("shopBuy", "Buy", at((0, 1), (24, -236), (340, 64), (0, 1)), "BUY", [call(MGR, "Buy_Gun")], ACCENT, 26,
                 [icon("buyCoin", "CDoller", at((1, 0.5), (-96, 0), (30, 30), (1, 0.5)), "menu_coin"),
                  icon("buyMedal", "CMedal", at((1, 0.5), (-96, 0), (30, 30), (1, 0.5)), "menu_medal", active=False),
                  label("buyPrice", "Price", "0", at((1, 0.5), (-16, 0), (76, 40), (1, 0.5)), 24, GOLD, True, align=3)],
                 caption_layout=rect((0, 0), (1, 1), (20, 0), (-40, 0)), align=3)
    upgrade = button("shopUpgrade", "Upgrade", at((0, 1), (24, -312), (340, 64), (0, 1)), "UPGRADE",
                     [call(MGR, "WeaponUpgrade", 1)], BUTTON, 26,
                     [icon("upgradeCoin", "Icon", at((1, 0.5), (-96, 0), (30, 30), (1, 0.5)), "menu_coin"),
                      label("upgradePrice", "Price", "0", at((1, 0.5), (-16, 0), (76, 40), (1, 0.5)), 24, GOLD, True,
                            align=3)],
                     caption_layout=rect((0, 0), (1, 1), (20, 0), (-40, 0)), align=3)
    # Set apart from the list's "PRIMARY" and "SECONDARY" marks, so each label names one button.
    slot_primary = button("slotPrimary", "Primary", at((0, 1), (24, -400), (165, 56), (0, 1)), "SET PRIMARY",
                          [call(MGR, "Primary")], (1, 1, 1, 1), 16, texture="menu_slot_off",
                          caption_layout=rect((0, 0), (1, 1), (22, 0), (-22, 0)))
    slot_secondary = button("slotSecondary", "Secondary", at((0, 1), (199, -400), (165, 56), (0, 1)), "SET SECONDARY",
                            [call(MGR, "Secondary")], (1, 1, 1, 1), 16, texture="menu_slot_off",
                            caption_layout=rect((0, 0), (1, 1), (22, 0), (-22, 0)))
    guns = ui("shopGunButtons", "BtnGuns", [fill()], [buy, upgrade, slot_primary, slot_secondary])
    item_buy = button("itemBuy", "Buy Pack", at((0, 1), (24, -236), (340, 64), (0, 1)), "BUY PACK",
                      [call(MGR, "ItemUpgrade")], ACCENT, 24,
                      [icon("itemBuyMedal", "Icon", at((1, 0.5), (-96, 0), (30, 30), (1, 0.5)), "menu_medal"),
                       label("itemBuyPrice", "price", "0", at((1, 0.5), (-16, 0), (76, 40), (1, 0.5)), 24, GOLD, True,
                             align=3)],
                      caption_layout=rect((0, 0), (1, 1), (20, 0), (-40, 0)), align=3)
    item_note = label("itemNote", "Pack Note",
                      "A pack of %d grenades or %d armour, ready for your next mission." %
                      (shop["grenadesPerPack"], shop["armorPerPack"]),
                      at((0, 1), (24, -24), (340, 120), (0, 1)), 20, PALE, align=0)
    items = ui("shopItemButtons", "BtnOtherItem", [fill()], [item_note, item_buy], active=False)
    side["children"] = [sliders, guns, items]
    return ui("shopPanel", "Shop", [fill(), slide(RIGHT, RIGHT, 0.45)],
              [header, list_plate, name, level_caption] + levels + [item_count, side], active=False)


def shop_dialogs():
    def nope(oid):
        return (oid, "NO", [call(MGR, "CloseDialogs")], False)
    buy = dialog("buyDialog", "SWantoBuyGun", "BUY THIS WEAPON?", "It is yours for good, ready for every mission.",
                 [("buyYes", "YES", [call(MGR, "YesBuyGun")], True), nope("buyNo")])
    before_after = []
    for k, (caption, before, after, color) in enumerate([("RANGE", "slBRange", "slBPlusRange", (0.85, 0.55, 0.2, 1)),
                                                         ("DAMAGE", "slBDamage", "slBPlusDamage", (0.85, 0.2, 0.15, 1)),
                                                         ("ACCURACY", "slBAccuracy", "slBPlusAccuracy",
                                                          (0.3, 0.6, 0.9, 1))]):
        y = -80 - 46 * k
        before_after += [label(f"previewCaption{k}", caption.title(), caption, at((0, 1), (40, y), (140, 36), (0, 1)),
                               17, GREY, True, align=3),
                         bar(before, "Now", at((0, 1), (190, y - 4), (180, 14), (0, 1)), (0.6, 0.62, 0.66, 1)),
                         bar(after, "After", at((0, 1), (190, y - 20), (180, 14), (0, 1)), color)]
    before_after.append(label("previewLegend", "Legend", "now / after", at((0, 1), (390, -80), (160, 30), (0, 1)), 15,
                              GREY, align=3))
    upgrade = dialog("upgradeDialog", "SWantoUpgradeGun", "UPGRADE THIS WEAPON?", "", [
        ("upgradeYes", "YES", [call(MGR, "YesUpdrage")], True), nope("upgradeNo")], before_after, (620, 320))
    offer_at = at((0.5, 1), (0, -150), (560, 40), (0.5, 1))
    offer = [label("itemOfferAds", "ADS", "Or watch an ad for a pack on the house.", offer_at, 17, GOLD, active=False),
             label("itemOfferNoNet", "ADS_withoutnet", "Free packs for watching ads need a connection.", offer_at, 17,
                   GREY, active=False)]
    item = dialog("itemDialog", "SWantoUpgradeOtherItem", "BUY A PACK?", "It goes with you into the next mission.",
                  [("itemYes", "YES", [call(MGR, "YesBuyOtherItem")], True), nope("itemNo")], offer)
    reasons = [("Cash", "Win missions to earn coins: two for every zombie you put down."),
               ("Medal", "Win missions and claim finished tasks to earn medals."),
               ("Grenade", "Not enough for grenades yet."), ("Armor", "Not enough for armour yet."),
               ("Cash_withoutnet", "Win missions to earn coins."),
               ("Medal_withoutnet", "Win missions and claim finished tasks to earn medals."),
               ("Grenade_withoutnet", "Not enough for grenades yet."), ("Armor_withoutnet", "Not enough for armour yet.")]
    reason_at = at((0.5, 1), (0, -80), (560, 60), (0.5, 1))
    panel = [label(f"reason{name}", name, line, reason_at, 19, GREY, active=name == "Cash") for name, line in reasons]
    have = ui("shortageBalances", "Balances", [at((0.5, 1), (0, -150), (320, 40), (0.5, 1))], [
        balance("shortageCash", "Coins", at((0, 0.5), (0, 0), (150, 40), (0, 0.5)), "menu_coin", "shortageCashText"),
        balance("shortageMedals", "Medals", at((0, 0.5), (170, 0), (150, 40), (0, 0.5)), "menu_medal",
                "shortageMedalText")])
    short = dialog("shortDialog", "LOfMondy", "NOT ENOUGH", "", [("shortOk", "OK", [call(MGR, "CloseDialogs")], True)],
                   panel + [have])
    short_medals = dialog("shortMedalsDialog", "LOfMedal", "NOT ENOUGH MEDALS",
                          "Win missions and claim finished tasks to earn medals.",
                          [("shortMedalsOk", "OK", [call(MGR, "CloseDialogs")], True)])
    leave = dialog("exitDialog", "Exit_window", "QUIT GRAVE SHIFT?", "Your progress is saved.",
                   [("exitYes", "YES", [call("menuAnalytics", "SendSessionLengthEvent"), call(MGR, "exitGame")], True), nope("exitNo")])
    return [buy, upgrade, item, short, short_medals, leave]


# ---------------------------------------------------------------- tasks, statistics, the rest

def task_row():
    """One row of the task list (the template menu_task_row); the scene names
    each copy "quest1 (k)" and binds its claim."""
    # Left to right: the task, its bar and percentage, its reward, then the claim (or its tick).
    claim = button("claim", "Claim", at((1, 0.5), (-14, 0), (110, 48), (1, 0.5)), "CLAIM", [], ACCENT, 20,
                   [hidden_number("number", "No", 100), hidden_number("price", "Price", 100000)], active=False)
    row = image("row", "quest1", at((0, 1), (0, 0), (900, 70), (0, 1)), (0.09, 0.1, 0.13, 0.95), [
        label("task", "Task", "", rect((0, 0), (0, 1), (20, 0), (380, 0), (0, 0.5)), 22, PALE, True, align=3),
        bar("progress", "slider_percentage", at((0, 0.5), (410, 0), (180, 14), (0, 0.5)), (0.85, 0.6, 0.2, 1)),
        label("percent", "Txt_percent", "0%", at((0, 0.5), (600, 0), (70, 30), (0, 0.5)), 20, GOLD, True, align=3),
        ui("reward", "Text_medal", [at((0, 0.5), (712, 0), (60, 36), (0, 0.5)),
                                    {"type": "Text", "id": "rewardText", "text": "+0", "fontSize": 22,
                                     "color": list(GOLD), "alignment": 3, "bold": True}],
           [icon("rewardIcon", "Icon", at((0, 0.5), (-36, 0), (30, 30), (0, 0.5)), "menu_medal")]),
        ui("done", "Completed", [at((1, 0.5), (-14, 0), (110, 48), (1, 0.5))], [
            icon("doneTick", "Tick", at((0, 0.5), (0, 0), (40, 40), (0, 0.5)), "menu_tick"),
            label("doneText", "Text", "DONE", rect((0, 0), (1, 1), (46, 0), (-46, 0), (0, 0.5)), 20,
                  (0.45, 0.85, 0.4), True, align=3)], active=False),
        claim])
    row["note"] = "A row of the main menu's task list: the task, its progress, its reward, its claim."
    return {"object": row}


def task_row_instance(k):
    oid = f"task{k}"
    return {"template": "menu_task_row", "id": oid, "name": f"quest1 ({k})",
            "overrides": {"claimButton": {"onClick": [call(MGR, "QuestTaskComplete", oid + "/claim"),
                                                      call("taskList", "resetQuest")]}}}


def quest_panel(tasks):
    rows = [task_row_instance(k) for k in range(1, 46)]
    goals = [r["goal"] for r in tasks["tasks"]]
    medals = [r["medals"] for r in tasks["tasks"]]
    content = ui("taskListContent", "Task List",
                 [rect((0, 1), (1, 1), (0, 0), (0, 0), (0.5, 1)),
                  {"type": "VerticalLayout", "spacing": 8, "padding": [0, 0, 0, 0], "fitHeight": True,
                   "controlWidth": True},
                  {"type": "Quest", "id": "taskList", "Target": goals, "medal": medals,
                   "TextTotalQuest": "taskReadyCount"}], rows)
    viewport = image("taskListView", "Task View", rect((0, 0), (1, 1), (-30, -55), (-120, -180), (0.5, 0.5)),
                     (0, 0, 0, 0.01),
                     [content], extra=[{"type": "ScrollRect", "id": "taskScroll", "content": "taskListContent",
                                        "vertical": True, "horizontal": False, "scrollSensitivity": 60},
                                       {"type": "ListPager", "list": "taskScroll"}])
    header = [
        panel_title("questTitle", "TASKS", at((0, 1), (30, -28), (300, 50), (0, 1))),
        label("taskReadyCaption", "Ready Caption", "READY TO CLAIM", at((0, 1), (230, -34), (200, 40), (0, 1)), 17,
              GREY, True, align=5),
        label("taskReadyCount", "Ready Count", "0", at((0, 1), (440, -34), (60, 40), (0, 1)), 26, GOLD, True, align=3),
        balance("questMedals", "Medals", at((1, 1), (-380, -34), (140, 40), (0, 1)), "menu_medal", "questMedalText",
                slide(TOP, TOP, 0.25)),
        balance("questCash", "Coins", at((1, 1), (-520, -34), (140, 40), (0, 1)), "menu_coin", "questCashText"),
        back_button("questBack", [call(ANIM, "QuestToMenu")], (1, 1), (-24, -28)),
        button("taskPageUp", "Page Up", at((1, 0.5), (-24, 60), (64, 64), (1, 0.5)), "UP",
               [call("taskListView", "PageUp")], size=18),
        button("taskPageDown", "Page Down", at((1, 0.5), (-24, -40), (64, 64), (1, 0.5)), "DOWN",
               [call("taskListView", "PageDown")], size=18),
    ]
    plate = card("questCard", "Card", at((0.5, 0.5), (0, 0), (1080, 660)), header + [viewport])
    return ui("questPanel", "Quest", [fill(), slide(RIGHT, RIGHT, 0.45)], [plate], active=False)


def score_panel():
    rows = [("KILLS", "scoreKills"), ("HEAD SHOTS", "scoreHeadShots"), ("TIME PLAYED", "scoreTime"),
            ("MEDALS", "scoreMedals"), ("COINS", "scoreCoins")]
    kids = [panel_title("scoreTitle", "STATISTICS", at((0, 1), (30, -26), (400, 50), (0, 1))),
            back_button("scoreBack", [call(ANIM, "ScoreToMenu")])]
    for k, (caption, tid) in enumerate(rows):
        y = -104 - 58 * k
        kids += [label(tid + "Caption", caption.title(), caption, at((0, 1), (40, y), (320, 44), (0, 1)), 22, GREY,
                       True, align=3),
                 label(tid, "Value", "0", at((1, 1), (-40, y), (240, 44), (1, 1)), 28, PALE, True, align=5)]
    plate = card("scoreCard", "Card", at((0.5, 0.5), (0, 0), (640, 420)), kids)
    return ui("scorePanel", "Score", [fill(), slide(RIGHT, RIGHT, 0.45)], [plate], active=False)


def small_panel(oid, name, title, back_op, edge):
    """A panel whose contents come later: its title and its way back."""
    plate = card(oid + "Card", "Card", at((0.5, 0.5), (0, 0), (640, 300)), [
        panel_title(oid + "Title", title, at((0, 1), (30, -26), (420, 50), (0, 1))),
        back_button(oid + "Back", [call(ANIM, back_op)])])
    return ui(oid, name, [fill(), slide(edge, edge, 0.45)], [plate], active=False)


# ---------------------------------------------------------------- the scene

GUN_IDS = [f"gunModel{n}" for n in range(4)]


def manager(shop, links):
    weapons = shop["weapons"]
    up = [w["upgraded"] for w in weapons]
    weapon = {
        "Gun": GUN_IDS,
        "slPower": "slPower", "slDamage": "slDamage", "slAccuracy": "slAccuracy",
        "slBRange": "slBRange", "slBDamage": "slBDamage", "slBAccuracy": "slBAccuracy",
        "slBPlusRange": "slBPlusRange", "slBPlusDamage": "slBPlusDamage", "slBPlusAccuracy": "slBPlusAccuracy",
        "TxtTotalDaller": "shopCashText", "TxtTotalMedal": "shopMedalText",
        "range": [w["range"] for w in weapons], "damage": [w["damage"] for w in weapons],
        "accuracy": [w["accuracy"] for w in weapons], "GunPrice": [w["price"] for w in weapons],
        "IsBuyedByDoller": [w["coins"] for w in weapons],
        "upgradePrice": shop["upgradePrice"], "OtherItemPrice": shop["itemPrice"],
        "upgRange": [u["range"] for u in up], "upgDamage": [u["damage"] for u in up],
        "upgAccuracy": [u["accuracy"] for u in up],
        "Buy": "shopBuy", "upgrade": "shopUpgrade", "ItemUpgrade": "itemBuy",
        "TxtGunName": "shopGunName", "GunName": [w["name"] for w in weapons],
        "primary": "slotPrimary", "secondary": "slotSecondary",
        "Select_Pr_Sec": "menu_slot_on", "UnSelect_Pr_Sec": "menu_slot_off",
        "LOfMondy": "shortDialog", "LOfMedal": "shortMedalsDialog",
        "SWantoBuyGun": "buyDialog", "SWantoUpgradeGun": "upgradeDialog", "SWantoUpgradeOtherItem": "itemDialog",
        "txtCDollerBuy": "buyPrice", "CDoller": "buyCoin", "CMedal": "buyMedal",
        "WUpgradeIcon": [f"upgradeLevel{k}" for k in range(5)], "WTxtupgradePrice": "upgradePrice",
        "CSliders": "shopSliders", "CGarnade": "grenadeModel", "CArmor": "armorModel",
        "BtnOtherItem": "shopItemButtons", "BtnGuns": "shopGunButtons",
        "GunPanel": [f"gunEntry{n}" for n in range(4)],
    }
    mm = {"type": "MM_manager", "id": MGR,
          "OBMenu": {"MenueTxtMedal": "menuMedalText", "MenueTxtCash": "menuCashText", "Gun_modal": "gunStage"},
          "OBWeapon": weapon,
          "OBQuest": {"TxtMedal": "questMedalText", "TxtCash": "questCashText"},
          "OBScore": {"TxtHeadshot": "scoreHeadShots", "TxtKill": "scoreKills", "TxtTotalTime": "scoreTime",
                      "TxtMedal": "scoreMedals", "TxtCash": "scoreCoins"},
          "OBShope": {"TxtMedal": "shortageMedalText", "TxtCash": "shortageCashText"},
          "GameName": "Grave Shift", "TextTotalQuest": "taskBadgeTextObject", "counting": "countingSound",
          "Exit_window": "exitDialog", "WeaponBuyedEffect": "purchaseSound", "WeaponUpgradeEffect": "upgradeSound",
          "grenadesPerPack": shop["grenadesPerPack"], "armorPerPack": shop["armorPerPack"],
          "TxtItemCount": "shopItemCount", "TxtFreeGift": "menuGiftText",
          "pushApplicationId": links["pushApplicationId"], "partnerPageUrl": links["partnerPage"],
          "privacyPageUrl": links["privacyPage"]}
    anim = {"type": "MM_Animation", "id": ANIM, "m_Canvas": "menuCanvas", "MainMenu": "mainMenuPanel",
            "Shop": "shopPanel", "Quest": "questPanel", "DailyReward": "rewardPanel", "Score": "scorePanel",
            "Setting": "settingPanel", "QuestMedal": "questMedals", "ShopMedal": "shopMedals", "ShopCash": "shopCash",
            "Exit_window": "exitDialog"}

    def sound(oid, name, clip, loop=False, group="GameMixer/UI", play=False, volume=0.8):
        s = {"type": "SoundPlayer", "id": oid, "clip": clip, "volume": volume, "output": group}
        if loop:
            s["loop"] = True
        if play:
            s["playOnAwake"] = True
        return {"id": oid + "Object", "name": name, "components": [s]}
    return {"id": MM, "name": "MainMenuManager", "components": [mm, anim], "children": [
        sound("countingSound", "Counting Sound", "ui/count", loop=True, volume=0.5),
        sound("purchaseSound", "Purchase Sound", "ui/purchase"),
        sound("upgradeSound", "Upgrade Sound", "ui/coin"),
        sound("menuMusic", "Menu Music", "music/menu_theme", loop=True, group="GameMixer/Music", play=True, volume=0.7)]}


def main_menu():
    shop, tasks, links = read_table("shop.json"), read_table("tasks.json"), read_table("links.json")
    check_tables(shop, tasks)
    camera = {"id": "camera", "name": "Main Camera", "tag": "MainCamera", "position": backdrop.CAMERA_PATH[0],
              "components": [{"type": "Camera", "fieldOfView": 55, "nearClipPlane": 0.05, "farClipPlane": 180,
                              "backgroundColor": [0.03, 0.035, 0.06]},
                             {"type": "AudioListener"},
                             {"type": "CameraDrift", "points": backdrop.CAMERA_PATH, "lookAt": backdrop.CAMERA_LOOK_AT,
                              "secondsPerLoop": backdrop.CAMERA_SECONDS}],
              "children": [backdrop.stage(GUN_IDS)]}
    canvas = ui("menuCanvasObject", "Menu Canvas",
                [{"type": "Canvas", "id": "menuCanvas", "sortingOrder": 10, "referenceResolution": [1280, 720]},
                 {"type": "MenuFocus", "frameColor": list(GOLD) + [1], "frameWidth": 4}],
                [main_menu_panel(links), shop_panel(shop), quest_panel(tasks), score_panel(),
                 settings_panel.settings_panel(RIGHT, "SettingToMenu"),
                 small_panel("rewardPanel", "DailyReward", "DAILY REWARD", "ReWardToMenue", TOP)] + shop_dialogs())
    objects = backdrop.street() + [
        camera,
        {"id": "gameController", "name": "GameController", "tag": "GameController",
         "components": [{"type": "GameController", "weaponp": [{"Power": 0, "damage": 0} for _ in range(4)]}]},
        {"id": "launcherObject", "name": "Launcher",
         "components": [{"type": "MissionLauncher", "id": "launcher", "table": "missions",
                         "missionScene": "Environment"}]},
        manager(shop, links),
        # The analytics manager stays from here on (a later menu's copy goes);
        # the core starts the service and reports the menu each time it opens.
        {"id": "analytics", "name": "Analytics", "components": [{"type": "AnalyticsManager"}]},
        {"id": "analyticsCore", "name": "Analytics Core", "components": [{"type": "AnalyticsManagerCore"}]},
        {"id": "menuAnalyticsObject", "name": "Menu Analytics",
         "components": [{"type": "MenuAnalytics", "id": "menuAnalytics"}]},
        canvas,
        # The banner, the menu's ads and consent, and the daily rewards
        # (tools/rewards/make_reward_content.py).
        {"template": "ad_mediation", "id": "mediation"},
        {"template": "menu_ads", "id": "ads"},
        {"template": "daily_rewards", "id": "dailyRewards"},
    ]
    return {"note": "Generated by tools/menus/make_main_menu.py from content/menus/*.json: edit those and run it.",
            "objects": objects}


# ---------------------------------------------------------------- output

def main():
    check = "--check" in sys.argv
    stale = generated_files.stale_or_written({
        os.path.join(ROOT, "content", "scenes", "MainMenu.json"): main_menu(),
        os.path.join(ROOT, "content", "templates", "menu_task_row.json"): task_row()}, check)
    for name, draw in icons.PICTURES.items():
        path = os.path.join(ROOT, "content", "textures", name + ".png")
        rows = draw()
        if check:
            try:
                with open(path, "rb") as f:
                    found = icons.png_pixels(f.read())
            except OSError:
                found = None
            if found != icons.expected_pixels(rows):
                stale.append(path)
            continue
        with open(path, "wb") as f:
            f.write(icons.png_bytes(rows))
        print("wrote " + path)
    generated_files.report(stale)


if __name__ == "__main__":
    main()
