// Settings: first start, frame rate, the sound and haptic switches, the development buttons.
#include "settings/SettingsPanel.h"

#include "SettingsTestSupport.h"
#include "platform/AuthoredEvent.h"
#include "platform/SceneLoader.h"
#include "settings/Reset.h"
#include "settings/SettingsManager.h"

namespace {

// Checks the settings screen and its manager against what they leave behind: keys in the
// preference store, the sound volume, the haptic switch and the requested frame rate. The manager
// marks the first start and asks for the frame rate; the panel loads the two switches, shows them,
// and stores and applies each press. Both read one SettingsData asset, which a test edits before
// it opens them. Restart() drops the scene and the sound and haptic state but keeps the store, so
// whatever is right afterwards was read back from the store.
const glm::vec4 kOn{0.f, 1.f, 0.f, 1.f};
const glm::vec4 kOff{1.f, 0.f, 0.f, 1.f};

// The pointers refer to the parts of the panel opened last. Restart() destroys those objects, so
// they may be used again only after another OpenPanel(); data is an asset and stays valid.
class SettingsPanelTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    data = eng::AssetLibrary::Create<SettingsData>("Settings");
  }
  // A settings screen as a scene makes it; its creation hook runs when it is activated.
  SettingsPanel* OpenPanel(bool withDebugButton = true) {
    eng::GameObject* o = scene.CreateObject("Settings");
    // Inactive while it is put together, so that the fields below are filled when activation loads
    // the switches.
    o->SetActive(false);
    SettingsPanel* p = o->AddComponent<SettingsPanel>();
    p->settingsData = data;
    p->onColor = kOn;
    p->offColor = kOff;
    hapticIcon = scene.CreateObject("Haptic", &o->transform())->AddComponent<eng::Image>();
    soundIcon = scene.CreateObject("Sound", &o->transform())->AddComponent<eng::Image>();
    p->hapticImage = hapticIcon;
    p->soundImage = soundIcon;
    soundLabel = scene.CreateObject("SoundLabel", &o->transform())->AddComponent<eng::TextLabel>();
    hapticLabel = scene.CreateObject("HapticLabel", &o->transform())->AddComponent<eng::TextLabel>();
    hapticOffMark = scene.CreateObject("HapticOff", &o->transform());
    p->soundLabel = soundLabel;
    p->hapticLabel = hapticLabel;
    p->hapticOffMark = hapticOffMark;
    // Without the button the panel's field stays unset, and debugButton still refers to any
    // earlier panel's button.
    if (withDebugButton) {
      debugButton = scene.CreateObject("Debug", &o->transform());
      p->debugConsoleButton = debugButton;
    }
    o->SetActive(true);
    return p;
  }
  SettingsManager* StartManager() {
    eng::GameObject* o = scene.CreateObject("Manager");
    // The same pattern as the panel: activation runs the manager's start, which needs
    // settingsData.
    o->SetActive(false);
    SettingsManager* m = o->AddComponent<SettingsManager>();
    m->settingsData = data;
    o->SetActive(true);
    return m;
  }
  // A restart of the game: a new scene over the same preference store.
  void Restart() {
    scene.Clear();
    // Volume and haptic state live outside the scene. Left as they were, they could pass for
    // values loaded from the store.
    eng::AudioSettings::ResetForTests();
    eng::Haptics::ResetForTests();
  }

  SettingsData* data = nullptr;
  eng::Image* hapticIcon = nullptr;
  eng::Image* soundIcon = nullptr;
  eng::TextLabel* soundLabel = nullptr;
  eng::TextLabel* hapticLabel = nullptr;
  eng::GameObject* hapticOffMark = nullptr;
  eng::GameObject* debugButton = nullptr;
};

TEST_F(SettingsPanelTest, FirstRunCreatesTheKeysWithEverythingOn) {
  // The manager starts before the panel opens, as on a first launch with an empty store.
  SettingsManager* m = StartManager();
  SettingsPanel* p = OpenPanel();
  EXPECT_TRUE(m->firstStart);
  // The default of -1 tells a missing key from a stored 0.
  for (const char* key : {"FirstStart", "haptic", "sound"}) EXPECT_EQ(eng::Prefs::Main().GetInt(key, -1), 1) << key;
  EXPECT_TRUE(eng::Haptics::IsEnabled());
  EXPECT_EQ(eng::AudioSettings::GetVolume(), 1.f);
  EXPECT_FALSE(p->soundMute);
  EXPECT_EQ(hapticIcon->color, kOn);
  EXPECT_EQ(soundIcon->color, kOff) << "the sound icon shows the mute state";

  Restart();
  // The FirstStart key written by the first manager is still in the store, so the second one sees
  // a later start.
  EXPECT_FALSE(StartManager()->firstStart);
}

TEST_F(SettingsPanelTest, FrameRateFollowsTheSettings) {
  struct Case {
    bool custom;
    SettingsData::TARGET_FPS target;
    int customFPS, asked;
  };
  // With custom off the target decides, 60 or 30; with custom on, customFPS wins whatever the
  // target says, so both last rows ask for 45.
  const Case cases[] = {{false, SettingsData::TARGET_FPS::_60, 45, 60},
                        {false, SettingsData::TARGET_FPS::_30, 45, 30},
                        {true, SettingsData::TARGET_FPS::_60, 45, 45},
                        {true, SettingsData::TARGET_FPS::_30, 45, 45}};
  for (const Case& c : cases) {
    // The previous case's rate is cleared, so a manager that asked for nothing would not pass on
    // it.
    eng::Application::ResetForTests();
    data->customFrameRate = c.custom;
    data->targetFrameRate = c.target;
    data->customFPS = c.customFPS;
    StartManager();
    EXPECT_EQ(eng::Application::GetTargetFrameRate(), c.asked);
  }
}

TEST_F(SettingsPanelTest, SoundPressesMuteAndRestore) {
  SettingsPanel* p = OpenPanel();
  struct After {
    float volume;
    int stored;
    glm::vec4 icon;
  };
  // Sound starts on, so the first press mutes: volume 0, stored 0 and the icon in the on colour,
  // because that icon lights up for mute. The second press undoes all three.
  for (const After& a : {After{0.f, 0, kOn}, After{1.f, 1, kOff}, After{0.f, 0, kOn}}) {
    p->TOGGLE_SOUND();
    EXPECT_EQ(eng::AudioSettings::GetVolume(), a.volume);
    EXPECT_EQ(eng::Prefs::Main().GetInt("sound", -1), a.stored);
    EXPECT_EQ(p->sound, a.stored);
    EXPECT_EQ(soundIcon->color, a.icon);
  }
}

TEST_F(SettingsPanelTest, HapticPressesFlipThePlugInSwitch) {
  SettingsPanel* p = OpenPanel();
  for (const bool on : {false, true, false}) {
    p->TOGGLE_HAPTIC();
    EXPECT_EQ(eng::Haptics::IsEnabled(), on);
    EXPECT_EQ(eng::Prefs::Main().GetInt("haptic", -1), on ? 1 : 0);
    // Unlike the sound icon, this one shows the switch itself: the on colour means haptics are on.
    EXPECT_EQ(hapticIcon->color, on ? kOn : kOff);
  }
}

TEST_F(SettingsPanelTest, ARestartKeepsBothSwitches) {
  SettingsPanel* p = OpenPanel();
  p->TOGGLE_SOUND();
  p->TOGGLE_HAPTIC();
  // From here the old panel and its icons are gone; p and the icon pointers are set again by
  // OpenPanel().
  Restart();
  p = OpenPanel();
  EXPECT_TRUE(p->soundMute);
  EXPECT_EQ(eng::AudioSettings::GetVolume(), 0.f);
  EXPECT_EQ(soundIcon->color, kOn);
  EXPECT_FALSE(eng::Haptics::IsEnabled());
  EXPECT_EQ(hapticIcon->color, kOff);
  // The press flips the state that was loaded from the store. A panel that assumed sound on at the
  // start would mute a second time here.
  p->TOGGLE_SOUND();
  EXPECT_EQ(eng::AudioSettings::GetVolume(), 1.f) << "the first press after a muted start restores the sound";
}

TEST_F(SettingsPanelTest, EachSwitchShowsItsStateByShapeAndByWords) {
  struct Shown {
    const char* soundSprite;
    const char* soundText;
    bool hapticMark;
    const char* hapticText;
  };
  // The two states differ in sprite, words and a mark, not just in colour. The mark belongs to the
  // off state, so hapticMark is false when haptics are on.
  const Shown on{"speaker", "Sound on", false, "Haptics on"};
  const Shown off{"speaker_off", "Sound off", true, "Haptics off"};
  // Captures by reference, so after a restart it looks at the new panel's parts and not at the
  // destroyed ones.
  const auto expect = [&](const Shown& want, const char* when) {
    EXPECT_EQ(soundIcon->sprite, want.soundSprite) << when;
    EXPECT_EQ(soundLabel->GetText(), want.soundText) << when;
    EXPECT_EQ(hapticOffMark->activeSelf(), want.hapticMark) << when;
    EXPECT_EQ(hapticLabel->GetText(), want.hapticText) << when;
  };
  SettingsPanel* p = OpenPanel();
  expect(on, "first run");
  p->TOGGLE_SOUND();
  p->TOGGLE_HAPTIC();
  expect(off, "after one press of each");
  Restart();
  p = OpenPanel();
  expect(off, "restarted muted");
  p->TOGGLE_SOUND();
  p->TOGGLE_HAPTIC();
  expect(on, "pressed again");
}

TEST_F(SettingsPanelTest, DebugButtonFollowsDebugMode) {
  for (const bool debug : {true, false}) {
    // The panel reads debugMode when it opens, so the flag is set first and each round opens a new
    // panel.
    data->debugMode = debug;
    OpenPanel();
    EXPECT_EQ(debugButton->activeSelf(), debug);
  }
  // An empty store, so the "sound" key checked below can only come from the panel opened next.
  eng::Prefs::Main().OpenInMemory();
  OpenPanel(false);
  EXPECT_EQ(eng::Prefs::Main().GetInt("sound", -1), 1) << "without a debug button the switches still load";
  EXPECT_EQ(soundIcon->color, kOff);
}

TEST_F(SettingsPanelTest, ResetPreferencesWipesTheStoreAndReloads) {
  StartManager();
  // Muted first, so the store holds a 0 that the wipe has to remove; the volume of 1 at the end
  // shows that it did.
  OpenPanel()->TOGGLE_SOUND();
  // These two keys belong to the economy and the upgrades, and show that the wipe covers the whole
  // store and not just the settings.
  eng::Prefs::Main().SetFloat("valuemoney", 500.f);
  eng::Prefs::Main().SetInt("Upgrade_eatSpeed", 3);
  Reset* r = scene.CreateObject("Reset")->AddComponent<Reset>();

  r->RELOAD();
  EXPECT_TRUE(eng::Application::ConsumeSceneReloadRequest());
  EXPECT_TRUE(eng::Prefs::Main().HasKey("valuemoney")) << "a reload keeps the store";

  r->RESET_PREFERENCES();
  EXPECT_TRUE(eng::Application::ConsumeSceneReloadRequest());
  // FirstStart goes too, which is why the manager started below reports a first start again.
  for (const char* key : {"valuemoney", "Upgrade_eatSpeed", "FirstStart", "sound", "haptic"})
    EXPECT_FALSE(eng::Prefs::Main().HasKey(key)) << key;
  // The request alone rebuilds nothing in this test, so Restart() stands in for the reload.
  Restart();
  EXPECT_TRUE(StartManager()->firstStart);
  OpenPanel();
  EXPECT_EQ(eng::AudioSettings::GetVolume(), 1.f);
}

// A button as data binds it: its click event names the panel's operation.
class ClickProbe : public eng::Component {
 public:
  eng::AuthoredEvent<> onClick;
  // Makes the event fillable from scene text under the key "onClick".
  static void Describe(eng::TypeBuilder<ClickProbe>& t) { t.Field("onClick", &ClickProbe::onClick); }
};

TEST_F(SettingsPanelTest, SceneFilesBindTheSwitchesByName) {
  // Registered before the scene is loaded, since four of its objects name this component.
  eng::Registry::Get().Component<ClickProbe>("ClickProbe");
  // The assets come before the scene, whose manager and panel refer to "GameSettings" by name.
  eng::AssetLibrary::LoadText(R"({"assets": [{"type": "SettingsData", "name": "GameSettings",
      "customFrameRate": true, "targetFrameRate": "_30", "customFPS": 50, "debugMode": true}]})",
                              "settings.json");
  // The hex colours equal kOn and kOff. Each event names a target object and a "Type.METHOD" to
  // call; the last two buttons target the Reset component on themselves.
  eng::SceneLoader::LoadText(R"({"name": "s", "objects": [
      {"name": "Manager", "components": [{"type": "SettingsManager", "settingsData": "GameSettings"}]},
      {"name": "Panel", "components": [{"type": "SettingsPanel", "settingsData": "GameSettings",
        "debugConsoleButton": "Panel/Debug", "offColor": "#FF0000", "onColor": "#00FF00",
        "hapticImage": "Panel/Haptic", "soundImage": "Panel/Sound", "hapticTransform": "Panel/Haptic",
        "soundTransform": "Panel/Sound"}],
       "children": [{"name": "Debug", "active": false}, {"name": "Haptic", "components": [{"type": "Image"}]},
                    {"name": "Sound", "components": [{"type": "Image"}]}]},
      {"name": "SoundButton", "components": [{"type": "ClickProbe",
        "onClick": [{"target": "Panel", "call": "SettingsPanel.TOGGLE_SOUND"}]}]},
      {"name": "HapticButton", "components": [{"type": "ClickProbe",
        "onClick": [{"target": "Panel", "call": "SettingsPanel.TOGGLE_HAPTIC"}]}]},
      {"name": "ReloadButton", "components": [{"type": "Reset"}, {"type": "ClickProbe",
        "onClick": [{"target": "ReloadButton", "call": "Reset.RELOAD"}]}]},
      {"name": "WipeButton", "components": [{"type": "Reset"}, {"type": "ClickProbe",
        "onClick": [{"target": "WipeButton", "call": "Reset.RESET_PREFERENCES"}]}]}]})",
                             "settings_scene.json", scene);
  // The custom rate of 50 wins over the target of 30, just as when the fields are set in code.
  EXPECT_EQ(eng::Application::GetTargetFrameRate(), 50);
  // The scene text makes this button inactive, so it is the panel that switched it on for
  // debugMode.
  EXPECT_TRUE(scene.Find("Panel/Debug")->activeSelf());
  // Invokes the bound event rather than the method, so a wrong name in the scene text would show
  // as a press without effect.
  auto click = [&](const char* button) { scene.Find(button)->GetComponent<ClickProbe>()->onClick.Invoke(); };

  click("SoundButton");
  EXPECT_EQ(eng::AudioSettings::GetVolume(), 0.f);
  EXPECT_EQ(scene.Find("Panel/Sound")->GetComponent<eng::Image>()->color, kOn);
  click("HapticButton");
  EXPECT_FALSE(eng::Haptics::IsEnabled());
  click("ReloadButton");
  EXPECT_TRUE(eng::Application::ConsumeSceneReloadRequest());
  // The sound press stored this key. It outlives the reload button and is gone after the wipe
  // button, which shows that each is bound to its own operation.
  EXPECT_TRUE(eng::Prefs::Main().HasKey("sound"));
  click("WipeButton");
  EXPECT_TRUE(eng::Application::ConsumeSceneReloadRequest());
  EXPECT_FALSE(eng::Prefs::Main().HasKey("sound"));
}

}  // namespace
