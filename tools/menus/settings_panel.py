"""The main menu's settings panel in the engine's scene format
(tools/menus/make_main_menu.py hangs it in the menu): the master, music and
effects volumes on the game mixer, the touch-look sensitivity, the
personalised-ads and analytics toggles, SAVE, and the share and rate
buttons with the notice that says what sharing did. MM_Setting drives it.
"""
from ui import ACCENT, BUTTON, GOLD, GREY, PALE, at, button, call, card, fill, image, label, rect, slide, ui

SETTING = "settingsComponent"   # MM_Setting's id
SHARE = "shareAndRate"          # ShareAndRate's id
SHARE_TEXT = ("Grave Shift", "The night the town stopped sleeping. Fourteen missions, one shift: "
              "can you keep the streets of the town clear until dawn?")


def slider(oid, name, layout, minimum, maximum, whole, op):
    """A slider the player drags: its bar, the filled part and the knob."""
    fill_obj = ui(oid + "Fill", "Fill", [rect((0, 0), (0.5, 1)), {"type": "Image", "id": oid + "FillImage",
                                                                    "color": list(ACCENT[:3]) + [1],
                                                                    "raycastTarget": False}])
    knob = ui(oid + "Knob", "Knob", [at((0.5, 0.5), (0, 0), (22, 34)), {"type": "Image", "id": oid + "KnobImage",
                                                                       "color": list(PALE) + [1],
                                                                       "raycastTarget": False}])
    s = {"type": "Slider", "id": oid, "minValue": minimum, "maxValue": maximum, "wholeNumbers": whole,
         "value": minimum, "fillRect": oid + "Fill", "handleRect": oid + "Knob",
         "onValueChanged": [call(SETTING, op)]}
    return ui(oid + "Object", name, [layout, {"type": "Image", "id": oid + "Back", "color": [0.2, 0.21, 0.24, 0.95]},
                                     s], [fill_obj, knob])


def slider_row(k, oid, caption, minimum, maximum, whole, op):
    y = -100 - 62 * k
    return [label(oid + "Caption", caption.title(), caption, at((0, 1), (40, y), (260, 40), (0, 1)), 20, GREY, True,
                  align=3),
            slider(oid, caption.title() + " Slider", at((0, 1), (300, y - 12), (330, 18), (0, 1)), minimum, maximum,
                   whole, op),
            label(oid + "Value", caption.title() + " Value", "0", at((0, 1), (650, y), (80, 40), (0, 1)), 22, PALE,
                  True, align=5)]


def toggle(oid, name, caption, layout, calls):
    check = image(oid + "Check", "Check", at((0, 0.5), (7, 0), (26, 26), (0, 0.5)), list(ACCENT[:3]) + [1],
                  blocks=False)
    box = image(oid + "Box", "Box", at((0, 0.5), (0, 0), (40, 40), (0, 0.5)), (0.2, 0.21, 0.24, 0.95), [check],
                blocks=False)
    t = {"type": "Toggle", "id": oid, "isOn": False, "graphic": oid + "CheckImage", "onValueChanged": calls}
    return ui(oid + "Object", name, [layout, {"type": "Image", "id": oid + "Hit", "color": [0, 0, 0, 0]}, t], [
        box, label(oid + "Caption", "Caption", caption, rect((0, 0), (1, 1), (56, 0), (-56, 0), (0, 0.5)), 20, PALE,
                   True, align=3)])


def settings_panel(edge, back_op):
    rows = []
    for k, (oid, caption, lo, hi, whole, op) in enumerate([
            ("settingMaster", "MASTER VOLUME", 0, 1, False, "OnMasterSliderValueChange"),
            ("settingMusic", "MUSIC", 0, 1, False, "OnMusicSliderValueChange"),
            ("settingEffects", "EFFECTS", 0, 1, False, "OnSoundEffectsSliderValueChange"),
            ("settingTouch", "LOOK SENSITIVITY", 1, 10, True, "OnTouchSensitivityValueChange")]):
        rows += slider_row(k, oid, caption, lo, hi, whole, op)
    toggles = [
        toggle("settingGdpr", "Personalised Ads", "PERSONALISED ADS", at((0, 1), (40, -366), (330, 44), (0, 1)),
               [call("ads/admob", "OnValueChanged")]),
        toggle("settingAnalytics", "Keep Statistics", "KEEP PLAY STATISTICS", at((0, 1), (400, -366), (360, 44), (0, 1)),
               [call(SETTING, "OnAnalyticsToggleChanged")])]
    buttons = [
        button("settingSave", "Save", at((0, 0), (40, 30), (200, 56), (0, 0)), "SAVE",
               [call(SETTING, "SaveVolumeSetting")], ACCENT, 22),
        button("settingShare", "Share", at((0, 0), (260, 30), (200, 56), (0, 0)), "SHARE",
               [call(SHARE, "OnAndroidTextSharingClick")], BUTTON, 22),
        button("settingRate", "Rate", at((0, 0), (480, 30), (200, 56), (0, 0)), "RATE US",
               [call(SHARE, "RateUs")], BUTTON, 22)]
    notice = label("settingNotice", "Notice", "", at((0, 0), (40, 92), (700, 28), (0, 0)), 17, GOLD, align=3)
    title = label("settingTitle", "Title", "SETTINGS", at((0, 1), (30, -26), (420, 50), (0, 1)), 38, PALE, True,
                  align=3)
    back = button("settingBack", "Back", at((1, 1), (-24, -18), (150, 52)), "BACK", [call("menuAnimation", back_op)],
                  size=22)
    setting = {"type": "MM_Setting", "id": SETTING, "GdprToggle": "settingGdpr", "AnalyticsToggle": "settingAnalytics",
               "musicSliderText": "settingMusicValue", "soundEffectsSliderText": "settingEffectsValue",
               "MasterVolumeSliderText": "settingMasterValue", "BGV": "settingMusic", "SFXV": "settingEffects",
               "masterSlider": "settingMaster", "Abmusic": "GameMixer/Music", "ASFX": "GameMixer/Scene",
               "_masterVolumeGroup": "GameMixer/Master", "TouchSensitivitySlider": "settingTouch",
               "TouchText": "settingTouchValue"}
    share = {"type": "ShareAndRate", "id": SHARE, "subject": SHARE_TEXT[0], "body": SHARE_TEXT[1],
             "notice": "settingNotice"}
    plate = card("settingPanelCard", "Card", at((0.5, 0.5), (0, 0), (780, 520)),
                 [title, back] + rows + toggles + [notice] + buttons)
    return ui("settingPanel", "Setting", [fill(), slide(edge, edge, 0.45), setting, share], [plate], active=False)
