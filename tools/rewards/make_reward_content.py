#!/usr/bin/env python3
"""Writes the rewards' and ads' content, generated so that the many
cross-references of the panels stay consistent:

  content/templates/daily_rewards.json   the daily-reward calendar (the week's
      seven prizes, today's claim, the streak) and the timed free gift, with
      the game's side bound to their claims;
  content/templates/menu_ads.json        a menu scene's ad manager, its reward
      and not-ready panels, and the consent dialog asked once at first start;
  content/templates/ad_mediation.json    the long-lived banner manager;
  content/templates/mission_notices.json the mission's pick-up notices and
      cash counter (the gameplay manager's ExtraItemADs drives them);
  content/scenes/Rewards.json            the four reward panels and the
      calendar on one screen, to try them (./play --scene Rewards).

Run this after changing the plan and commit the result. Nothing in the build
runs it.

Usage: tools/rewards/make_reward_content.py [--check]
  --check  exits 1 when a committed file differs from what the plan makes.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import generated_files  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

GOLD = (1.0, 0.82, 0.35)
PALE = (0.92, 0.9, 0.84)
DIM = (0.7, 0.7, 0.68)
PANEL = (0.05, 0.055, 0.075, 1.0)
BUTTON = (0.16, 0.18, 0.23, 0.95)
GREEN = (0.2, 0.5, 0.26, 0.95)


def out_path(*parts):
    return os.path.join(ROOT, "content", *parts)


def rect(anchor_min, anchor_max, position=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
            "pivot": list(pivot), "anchoredPosition": list(position), "sizeDelta": list(size)}


def at(anchor, position, size):
    return rect(anchor, anchor, position, size)


def fill():
    return rect((0, 0), (1, 1))


def ui(oid, name, components, children=None, active=True):
    o = {"id": oid, "name": name, "layer": "UI", "components": components}
    if children:
        o["children"] = children
    if not active:
        o["active"] = False
    return o


def label(oid, name, text, layout, size, color=PALE, bold=False, align=4):
    return ui(oid + "Object", name, [layout, {"type": "Text", "id": oid, "text": text, "fontSize": size,
                                               "color": list(color), "alignment": align, "bold": bold}])


def image(oid, name, layout, color, children=None, active=True, extra=None):
    comps = [layout, {"type": "Image", "id": oid + "Image", "color": list(color)}] + (extra or [])
    return ui(oid, name, comps, children, active)


def button(oid, name, layout, text, calls, color=BUTTON, size=24):
    b = {"type": "Button", "id": oid + "Button", "onClick": calls}
    return image(oid, name, layout, color, [label(oid + "Text", "Label", text, fill(), size, PALE, True)], extra=[b])


def call(target, op, arg=None):
    c = {"target": target, "op": op}
    if arg is not None:
        c["arg"] = arg
    return c


def canvas(oid, name, order, children, extra=None, active=True):
    comps = [{"type": "Canvas", "id": oid + "Canvas", "sortingOrder": order, "referenceResolution": [1280, 720]}]
    return ui(oid, name, comps + (extra or []), children, active)


# ---------------------------------------------------------------- the calendar

TIMED_PRIZES = [{"unit": "coins", "reward": 100}, {"unit": "medals", "reward": 20}, {"unit": "coins", "reward": 250}]
TIMED_WAIT_SECONDS = 4 * 3600


def daily_rewards():
    tiles = []
    for d in range(7):
        x = -465 + 155 * d
        tiles.append(image(f"day{d}", f"Day {d + 1}", at((0.5, 0.5), (x, 60), (140, 190)), (0.12, 0.13, 0.17, 0.9),
                           children=[label(f"day{d}Title", "Day", f"DAY {d + 1}", rect((0, 0.7), (1, 1)), 22,
                                           PALE, True),
                                     label(f"day{d}Prize", "Prize", "", rect((0, 0.05), (1, 0.65)), 24, GOLD,
                                           True)]))
    calendar = image("calendar", "Calendar", at((0.5, 0.5), (0, 0), (1160, 600)), PANEL, active=False, children=[
        label("calendarTitle", "Title", "DAILY REWARDS", at((0.5, 1), (0, -50), (900, 60)), 44, GOLD, True),
        label("streak", "Streak", "", at((0.5, 1), (0, -100), (900, 30)), 22, DIM),
        *tiles,
        label("calendarStatus", "Status", "", at((0.5, 0.5), (0, -70), (900, 36)), 24, PALE),
        button("claim", "Claim", at((0.5, 0.5), (0, -125), (260, 60)), "CLAIM", [call("calendarRoot", "Claim")],
               GREEN, 26),
        image("gift", "Free Gift", at((0.5, 0), (0, 70), (1060, 90)), (0.09, 0.1, 0.13, 0.95), children=[
            label("giftTitle", "Title", "FREE GIFT", at((0, 0.5), (110, 0), (200, 40)), 26, GOLD, True),
            label("giftPrize", "Prize", "", at((0.5, 0.5), (-140, 0), (260, 40)), 26, PALE, True),
            label("giftStatus", "Status", "", at((0.5, 0.5), (140, 0), (260, 40)), 24, DIM),
            button("giftClaim", "Open", at((1, 0.5), (-110, 0), (180, 56)), "OPEN", [call("timedRoot", "Claim")], GREEN),
        ]),
        button("calendarClose", "Close", at((1, 1), (-80, -45), (120, 50)), "CLOSE",
               [call("calendarRoot", "Hide")], size=20),
    ])
    root = canvas("dailyRewards", "Daily Rewards", 600, [calendar], extra=[
        {"type": "DailyRewards", "id": "calendarRoot", "panel": "calendar",
         "dayTiles": [f"day{d}Image" for d in range(7)], "dayTexts": [f"day{d}Title" for d in range(7)],
         "prizeTexts": [f"day{d}Prize" for d in range(7)], "claimButton": "claimButton",
         "statusText": "calendarStatus", "streakText": "streak", "resetWhenDayMissed": True,
         "onClaimPrize": [call("integration", "OnClaimPrizeDailyRewards")]},
        {"type": "IntegrationDailyRewards", "id": "integration"},
        {"type": "TimedRewards", "id": "timedRoot", "rewards": TIMED_PRIZES, "waitSeconds": TIMED_WAIT_SECONDS,
         "claimButton": "giftClaimButton", "statusText": "giftStatus", "prizeText": "giftPrize"},
        {"type": "IntegrationTimedRewards"},
    ])
    root["note"] = "Generated by tools/rewards/make_reward_content.py; edit the plan there, not this file."
    return {"object": root}


# ---------------------------------------------------------------- the menus' ads

def menu_ads():
    reward = image("rewardPanel", "Reward Panel", at((0.5, 0.5), (0, 0), (640, 160)), PANEL, active=False,
                   children=[label("rewardText", "Text", "", fill(), 40, GOLD, True)])
    not_ready = image("notReadyPanel", "Not Ready Panel", at((0.5, 0.5), (0, 0), (640, 140)), PANEL, active=False,
                      children=[label("notReadyText", "Text", "", fill(), 30, PALE)])
    consent = image("consentPanel", "Consent", fill(), (0.01, 0.01, 0.02, 0.92), active=False, children=[
        image("consentCard", "Card", at((0.5, 0.5), (0, 0), (900, 440)), PANEL, children=[
            label("consentTitle", "Title", "ADS IN GRAVE SHIFT", at((0.5, 1), (0, -60), (800, 60)), 40, GOLD, True),
            label("consentBody", "Body",
                  "Grave Shift shows its own ads between missions, never while you play. May they be chosen "
                  "for you (personalised)? You can change this at any time in the settings.",
                  at((0.5, 0.5), (0, 20), (780, 160)), 26, PALE),
            button("consentYes", "Yes", at((0.5, 0), (-200, 70), (340, 64)), "YES, PERSONALISED",
                   [call("consentDialog", "Accept")], GREEN, 22),
            button("consentNo", "No", at((0.5, 0), (200, 70), (340, 64)), "NO, NOT PERSONALISED",
                   [call("consentDialog", "Refuse")], BUTTON, 22),
        ])])
    # Above the banner strip (850), below a full-screen ad (900).
    root = canvas("menuAds", "Ads", 870, [reward, not_ready, consent], extra=[
        {"type": "AdmobManager", "id": "admob", "adIntrestitialId": "house-interstitial",
         "adRewardedAdId": "house-rewarded", "RewardScreen": "rewardPanel", "RewardScreentxt": "rewardText",
         "AdsNotReady": "notReadyPanel", "AdNotReady": "notReadyText"},
        {"type": "ConsentDialog", "id": "consentDialog", "dialog": "consentPanel"},
    ])
    root["note"] = "Generated by tools/rewards/make_reward_content.py; edit the plan there, not this file."
    return {"object": root}


def ad_mediation():
    return {"object": {"id": "mediation", "name": "MediationManager",
                       "note": "Generated by tools/rewards/make_reward_content.py: the one long-lived banner manager.",
                       "components": [{"type": "MediationManager", "banner_Id": "house-banner",
                                       "nativeBanner_Id": "house-medium", "interstitial_Id": "house-interstitial",
                                       "rewardedVideo_Id": "house-rewarded"}]}}


# ---------------------------------------------------------------- the mission's notices

NOTICES = [("armorNotice", "ARMOUR ON"), ("ammoNotice", "AMMUNITION +1"), ("healthNotice", "FIRST AID"),
           ("healthFullNotice", "HEALTH FULL"), ("headShotNotice", "HEAD SHOT!"), ("magazineNotice", "MAGAZINE FULL"),
           ("grenadeNotice", "FREE GRENADE"), ("freeArmorNotice", "FREE ARMOUR")]


def mission_notices():
    slide = {"type": "UIAnimationItem", "moveInFrom": 1, "moveOutTo": 1, "duration": 0.3, "deactivateWhenOut": True}
    notices = [image(oid, text.title(), at((1, 0.5), (-170, 120), (300, 56)), (0.05, 0.06, 0.08, 0.85),
                     active=False, extra=[dict(slide)],
                     children=[label(oid + "Text", "Text", text, fill(), 26, GOLD if "HEAD" in text else PALE, True)])
               for oid, text in NOTICES]
    # The cash strip stands under the coin count, clear of the right-hand buttons.
    cash = image("cash", "Cash", at((1, 1), (-420, -150), (120, 40)), (0.05, 0.06, 0.08, 0.7), active=False,
                 extra=[dict(slide, moveInFrom=1, moveOutTo=1)],
                 children=[label("cashText", "Amount", "0", fill(), 24, GOLD, True)])
    sounds = [ui(oid + "Sound", name, [{"type": "SoundPlayer", "id": oid, "clip": clip, "volume": volume,
                                        "output": "GameMixer/UI"}])
              for oid, name, clip, volume in [("swipe", "Swipe", "ui/swipe", 0.5), ("headShot", "Head Shot", "ui/coin", 0.6),
                                              ("counting", "Counting", "ui/count", 0.4)]]
    root = canvas("noticeCanvas", "Notices", 15, notices + [cash] + sounds)
    root["note"] = "Generated by tools/rewards/make_reward_content.py; edit the plan there, not this file."
    return {"object": root}


# ---------------------------------------------------------------- the panels' scene

def reward_panels_scene():
    def panel(oid, title, x, y, comp, children):
        return image(oid, title, at((0.5, 0.5), (x, y), (600, 300)), PANEL, children=[
            label(oid + "Title", "Title", title, at((0.5, 1), (0, -30), (560, 40)), 28, GOLD, True)] + children,
            extra=[comp])

    def prize(oid, op, arg=None):
        return image(oid, "Prize", at((0.5, 0.5), (0, -10), (420, 120)), (0.2, 0.16, 0.06, 0.98), active=False,
                     children=[label(oid + "Text", "Text", "Congratulations!", at((0.5, 1), (0, -30), (400, 40)), 26,
                                     GOLD, True),
                               button(oid + "Take", "Take", at((0.5, 0), (0, 35), (200, 50)), "TAKE",
                                      [call(oid[:-5], op, arg)], GREEN)])

    active = panel("activePanel", "PLAY TIME", -320, 170, {"type": "RewardActive", "id": "active",
                                                           "TimeReward": "activePrize", "Money": "activeMoney",
                                                           "time": "activeClock"}, [
        label("activeClock", "Clock", "", at((0.5, 1), (0, -75), (560, 36)), 26, PALE),
        label("activeMoney", "Money", "", at((0.5, 0), (0, 30), (560, 36)), 24, DIM),
        prize("activePrize", "ButtonTime")])
    twelve = panel("timePanel", "EVERY 12 HOURS", 320, 170, {"type": "TimeRewardManager", "id": "time",
                                                             "TimeReward": "timePrize", "Money": "timeMoney",
                                                             "time": "timeClock"}, [
        label("timeClock", "Clock", "", at((0.5, 1), (0, -75), (560, 36)), 26, PALE),
        label("timeMoney", "Money", "", at((0.5, 0), (0, 30), (560, 36)), 24, DIM),
        prize("timePrize", "ButtonTime", 100)])
    day_prizes = ["300 coins", "50 medals", "250 coins", "500 $", "250 coins"]
    days = []
    for d, text in enumerate(day_prizes):
        days.append(button(f"streakDay{d}", f"Day {d + 1}", at((0.5, 0.5), (-220 + 110 * d, -10), (100, 90)),
                           f"{d + 1}\n{text}", [call("streak", "ClaimReward")], size=16,
                           color=(0.12, 0.13, 0.17, 0.9)))
        days[-1]["children"].append(image(f"streakFrame{d}", "Frame", at((0.5, 0), (0, 4), (90, 6)), GOLD,
                                          active=False))
    streak = panel("streakPanel", "FOUR-DAY STREAK", -320, -170, {
        "type": "RewardManager", "id": "streak", "Money": "streakMoney", "time": "streakClock",
        "RewardB": [{"buttonsDaily": f"streakDay{d}Button", "RewardFrame": f"streakFrame{d}"} for d in range(5)]}, [
        label("streakClock", "Clock", "", at((0.5, 1), (0, -75), (560, 36)), 26, PALE),
        label("streakMoney", "Money", "", at((0.5, 0), (0, 30), (560, 36)), 24, DIM)] + days)
    click = panel("clickPanel", "FREE EVERY MINUTE", 320, -170, {"type": "timer", "id": "clickTimer",
                                                                "Time": "clickWait", "msToWait": 60000,
                                                                "ClickButton": "clickFreeButton"}, [
        label("clickWait", "Wait", "Ready!", at((0.5, 1), (0, -80), (560, 36)), 26, PALE),
        button("clickFree", "Free", at((0.5, 0.5), (0, -30), (240, 60)), "FREE", [call("clickTimer", "Click")],
               GREEN)])
    return {"note": "Generated by tools/rewards/make_reward_content.py: the reward panels, to try them.",
            "objects": [
                {"id": "camera", "name": "Main Camera", "tag": "MainCamera", "position": [0, 1.7, -5],
                 "components": [{"type": "Camera", "fieldOfView": 60, "backgroundColor": [0.03, 0.03, 0.05]},
                                {"type": "AudioListener"}]},
                {"id": "gameController", "name": "GameController", "tag": "GameController",
                 "components": [{"type": "GameController",
                                 "weaponp": [{"Power": 0, "damage": 0} for _ in range(4)]}]},
                canvas("panels", "Reward Panels", 10, [
                    image("panelsBackground", "Background", fill(), (0.02, 0.02, 0.035, 1)),
                    active, twelve, streak, click]),
            ]}


def files():
    return {
        out_path("templates", "daily_rewards.json"): daily_rewards(),
        out_path("templates", "menu_ads.json"): menu_ads(),
        out_path("templates", "ad_mediation.json"): ad_mediation(),
        out_path("templates", "mission_notices.json"): mission_notices(),
        out_path("scenes", "Rewards.json"): reward_panels_scene(),
    }


def main():
    generated_files.write_or_check(files())


if __name__ == "__main__":
    main()
