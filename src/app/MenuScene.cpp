/*
 * Builds the main menu: a camera with a daytime sky, looping music, one screen with the title and
 * the play button, and a waiting panel. The manager component is created before the screen and the
 * panel because the menu screen stores its play button in it, and both are then assigned to its
 * fields. Sounds the manager asks for travel through its PlayAudio event to the SoundManager.
 */
#include "app/SceneBuilders.h"
#include "app/WorldInterface.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIFactory.h"
#include "player/SoundManager.h"
#include "ui/MenuUIManager.h"
#include "ui/UIStack.h"

namespace Stonemere {

namespace {

// The interface sounds and the music, as in the world.
void BuildMenuSounds(Scene& scene) {
  GameObject& sounds = scene.CreateObject("SoundManager");
  AudioSource& music = scene.CreateObject("Music", &sounds.GetTransform()).AddComponent<AudioSource>();
  music.Clip = scene.GetEngine().Audio().Sounds().Get("music");
  music.Loop = true;
  music.Volume = 0.5f;
  music.OutputGroup = AudioMixer::Group::Music;
  sounds.AddComponent<SoundManager>().MusicSource = &music;
}

// Screen 0: the game's name over the sky and the play button.
UIStack& BuildMenuScreen(Transform& canvas, MenuUIManager& manager) {
  RectTransform& rect = UIFactory::CreateStretched(canvas, "MenuScreen");
  // Built hidden; the manager gets the screen through its list and nothing here turns it on.
  rect.GetGameObject().SetActive(false);
  UIStack& screen = rect.GetGameObject().AddComponent<UIStack>();
  Transform& t = rect.GetTransform();
  Label& title = UIFactory::CreateLabel(t, "Title", "Stonemere", 150, {0.5f, 0.5f}, {0, 200}, {1100, 200});
  title.ShadowColor = Color(0, 0, 0, 0.55f);
  title.ShadowOffset = {6, -6};
  Label& tagline = UIFactory::CreateLabel(t, "Tagline", "Build your village block by block", 44, {0.5f, 0.5f}, {0, 60},
                                          {1100, 70});
  tagline.Tint = Color(0.9f, 0.93f, 1.0f, 1.0f);
  tagline.ShadowColor = Color(0, 0, 0, 0.5f);
  tagline.MinFontSize = SmallestTextSize;
  manager._playGameButton = &ReadableButton(t, "Play", "button-green", "Play", {0.5f, 0.5f}, {0, -140}, {420, 140});
  // ReadableButton is given no text size, so the label is looked up by name and enlarged
  // afterwards; a button without that child keeps its size.
  if (Transform* text = manager._playGameButton->GetTransform().Find("Text"))
    if (Label* label = text->GetGameObject().GetComponent<Label>()) label->FontSize = 64;
  return screen;
}

// Covers the menu while the adverts start, over every screen.
GameObject& BuildInitPanelWait(Scene& scene, Transform& parent) {
  GameObject& panel = CoverPanel(scene, parent, "InitPanelWait");
  Label& text = UIFactory::CreateLabel(panel.GetTransform(), "Text", "Please wait...", 48, {0.5f, 0.5f}, {}, {800, 90});
  text.Tint = Color(0.85f, 0.9f, 1.0f, 1.0f);
  return panel;
}

}  // namespace

void BuildMenuScene(Scene& scene) {
  GameObject& camera = scene.CreateObject("Main Camera");
  Camera& sky = camera.AddComponent<Camera>();
  sky.SkyTop = {0.30f, 0.52f, 0.86f, 1.0f};
  sky.SkyHorizon = {0.72f, 0.84f, 0.96f, 1.0f};
  BuildMenuSounds(scene);

  GameObject& root = scene.CreateObject("MenuUIManager");
  MenuUIManager& manager = root.AddComponent<MenuUIManager>();
  Canvas& screens = UIFactory::CreateCanvas(scene, "Screens");
  screens.GetTransform().SetParent(&root.GetTransform());
  ScaleForReadableText(screens);
  // The list is replaced, not added to, so the menu screen is at index 0.
  manager._prefabUIStack = {&BuildMenuScreen(screens.GetTransform(), manager)};
  // Hung from the manager's object and not from the screens canvas, so it does not depend on which
  // screen is showing.
  manager._initPanelWait = &BuildInitPanelWait(scene, root.GetTransform());
  // The sound manager is looked up at each request, so the menu stays silent if there is none at
  // that moment.
  manager.PlayAudio.Add([](int id) {
    if (SoundManager* sounds = SoundManager::Instance()) sounds->PlayAudio(id);
  });
}

}  // namespace Stonemere
