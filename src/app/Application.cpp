#include "app/Application.h"

#include <SDL.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <chrono>
#include <ctime>
#include <thread>
#include <iomanip>
#include <random>
#include <sstream>
#include <utility>

#include "app/AdvertPreview.h"
#include "app/LevelUpPreview.h"
#include "app/Advertising.h"
#include "app/BuildingDialogsBuilder.h"
#include "app/BuildingPreviewOpener.h"
#include "app/EnemyInFront.h"
#include "app/AnalyticsSenders.h"
#include "app/HeavyAutoSave.h"
#include "app/SceneBuilders.h"
#include "app/SoakRun.h"
#include "app/StartupContent.h"
#include "data/DataManager.h"
#include "data/GameCatalogs.h"
#include "data/SaveSystem.h"
#include "input/ControlSettings.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ConfigFolder.h"
#include "platform/engine/DataFolderLock.h"
#include "platform/voxel/VoxelWorld.h"
#include "platform/engine/Log.h"
#include "platform/engine/QuitSignal.h"
#include "platform/engine/ThreadClock.h"
#include "platform/input/InputSystem.h"
#include "platform/input/SdlInputSource.h"
#include "platform/render/ChunkRenderer.h"
#include "platform/services/DesktopDeviceServices.h"
#include "platform/services/HttpClient.h"
#include "platform/services/Preferences.h"
#include "platform/services/RemoteConfigService.h"
#include "platform/services/ServiceSettings.h"
#include "platform/render/FrameReport.h"
#include "platform/render/RenderThread.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/ui/CanvasDrawer.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SdlPointerInput.h"
#include "platform/ui/UIFont.h"
#include "platform/ui/UIRuntime.h"
#include "services/AnalyticsSettings.h"
#include "world/Loader.h"

namespace Stonemere {

namespace {

// Taken as the program starts, for the frame report's time since launch.
const std::chrono::steady_clock::time_point LaunchTime = std::chrono::steady_clock::now();

// The settings a player may edit are written with their defaults when missing, so that they
// can be found beside the save; a file that is there is never touched.
void WriteMissingSettings(const std::filesystem::path& dataDir) {
  std::error_code ec;
  if (const auto controls = dataDir / ControlSettings::FileName; !std::filesystem::exists(controls, ec))
    ControlSettings{}.Save(controls);
  if (const auto display = dataDir / RenderSettings::FileName; !std::filesystem::exists(display, ec)) {
    std::string error;
    if (!RenderSettings{}.Save(display, error)) Log::Warning("Cannot write the display settings " + display.string() + ": " + error);
  }
}

double MsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

std::string WholeMs(double ms) { return std::to_string(std::lround(ms)); }

}  // namespace

Application::Application(AppOptions options) : _options(std::move(options)) {}

Application::~Application() {
  // The interface unhooks from the engine first; then the scenes go: their components may still hold GPU objects.
  _pointerInput.reset();
  _ui.reset();
  _engine.reset();  // closes the sound card with its audio system
  _inputSource.reset();
  _input.reset();
  _renderer.reset();
  _window.reset();
  Log::CloseFile();
}

bool Application::Start() {
  std::error_code ec;
  std::filesystem::create_directories(_options.DataDir, ec);
  if (ec) {
    Log::Error("Cannot create the data folder " + _options.DataDir.string() + ": " + ec.message());
    return false;
  }
  // Before the log: a second copy must not even rotate the first one's log file.
  std::string lockError;
  _folderLock = DataFolderLock::Acquire(_options.DataDir, lockError);
  if (!_folderLock) {
    Log::Error(lockError);
    return false;
  }
  if (!Log::OpenFile(_options.DataDir / "stonemere.log"))
    Log::Warning("Cannot open the log file in " + _options.DataDir.string());
  WriteMissingSettings(_options.DataDir);

  // Before the window opens, so that SDL leaves these signals to us.
  QuitSignal::Install();
  if (!_options.ConfigDir.empty()) ConfigFolder::SetPath(_options.ConfigDir);
  std::string keyError;
  const std::optional<SaveKey> key = SaveKey::Load(ConfigFolder::File(SaveKey::FileName), keyError);
  if (!key) {
    Log::Error("Cannot start: " + keyError);
    return false;
  }
  SaveSystem::SetKey(*key);
  SaveSystem::SetPersistentDataPath(_options.DataDir);
  // SDL's video system first: it may fork a helper process, which must come before any thread.
  // A failure is told when the window is asked for, after an unknown scene has been refused.
  if (std::string notYet; !_options.Headless) Window::StartVideo(notYet);
  // Read and synthesised on threads of their own while the window opens; taken once it is open.
  StartupContent content{_options.DataDir};

  // Headless runs step a fixed 1/60 s per frame so that they are repeatable.
  if (_options.Headless)
    _engine = std::make_unique<Engine>(std::make_unique<ManualClock>(1.0 / 60.0));
  else
    _engine = std::make_unique<Engine>();
  StartServices();
  _analytics = std::make_unique<AnalyticsSenders>(_options.DataDir, ConfigFolder::File(Analytics::AnalyticsSettings::FileName),
                                                  _http.get());
  _analytics->AddTracker(*_engine, _device->DeviceUniqueIdentifier());
  // Before anything with a canvas: a canvas joins its engine's interface runtime when it wakes.
  _ui = std::make_unique<UIRuntime>(*_engine);
  if (!StartSceneExists()) return false;

  RenderSettings display;
  if (std::string settingsError; !display.Load(_options.DataDir / RenderSettings::FileName, settingsError))
    Log::Warning(settingsError);
  const auto windowStart = std::chrono::steady_clock::now();
  if (!_options.Headless && !OpenWindow(display)) return false;
  const double windowMs = MsSince(windowStart);
  if (!TakeContent(content)) return false;

  AdManager& ads = BuildAdvertising(*_engine);
  if (!_options.ShowAd.empty()) {
    AdvertPreview& preview = _engine->Scenes().PersistentScene().CreateObject("AdvertPreview").AddComponent<AdvertPreview>();
    preview.Ads = &ads;
    preview.Kind = _options.ShowAd;
  }
  if (_options.LevelUp > 0)
    _engine->Scenes().PersistentScene().CreateObject("LevelUpPreview").AddComponent<LevelUpPreview>().Levels = _options.LevelUp;
  if (_options.PreviewBuilding) {
    GameObject& opener = _engine->Scenes().PersistentScene().CreateObject("BuildingPreviewOpener");
    opener.AddComponent<BuildingPreviewOpener>().CatalogId = *_options.PreviewBuilding;
  }

  if (!_options.SpawnEnemy.empty())
    _engine->Scenes().PersistentScene().CreateObject("EnemyInFront").AddComponent<EnemyInFront>().Kind = _options.SpawnEnemy;
  BuildingDialogs::PreviewOnStart = _options.ShowDialog;
  RegisterScenes(_engine->Scenes(), _options.SpawnColumn, &ads);

  _input = std::make_unique<InputSystem>(*_engine);
  _input->SetPointerOverInterfaceQuery([this](std::int64_t pointer) {
    // The input system outlives the engine (and the interface) when the application ends.
    const EventSystem* events = _engine ? _engine->GetEventSystem() : nullptr;
    if (!events) return false;
    // A locked cursor is at the window centre, wherever SDL's hidden pointer has drifted to.
    if (pointer == InputSystem::MousePointer && _input->CursorLocked())
      return events->Raycast({Screen::Width() * 0.5f, Screen::Height() * 0.5f}) != nullptr;
    return events->IsPointerOverGameObject(pointer);
  });
  _input->SetTextEntryQuery([this] {
    const EventSystem* events = _engine ? _engine->GetEventSystem() : nullptr;
    return events && events->TakesText();
  });
  if (_window) _inputSource = std::make_unique<SdlInputSource>(*_window, *_input, _options.Touch);
  if (_options.SoakSeconds > 0)
    _soak = std::make_unique<SoakRun>(*_engine, *_input, double(_options.SoakSeconds), std::random_device{}(),
                                      _options.SoakWallClock);
  if (_options.HeavyAutoSave) _heavySave = std::make_unique<HeavyAutoSave>(*_engine);
  _renderer = std::make_unique<Renderer>(_window.get(), *_engine);
  _engine->SetRenderer(_renderer.get());
  _renderer->Settings = display;
  _renderer->UseRenderThread = _options.RenderThread;
  std::string error;
  if (!_renderer->Init(error)) {
    Log::Error("Cannot start the renderer: " + error);
    return false;
  }
  _renderer->AddInterfacePass(
      [this] { CanvasDrawer::DrawAll(_ui->Canvases(), *ImGui::GetBackgroundDrawList(), ImGui::GetIO().DisplaySize.y); });
  // The device's short message goes over every screen.
  _renderer->AddInterfacePass([this] {
    _device->DrawMessage(*ImGui::GetBackgroundDrawList(), ImGui::GetIO().DisplaySize.x, ImGui::GetIO().DisplaySize.y);
  });
  _engine->AddStageHandler(FrameStage::Render, [this] { _renderer->DrawFrame(); });

  // The game's own scenes start through the loading scene; others (demos) load directly.
  if (const std::optional<Loader::Scene> scene = Loader::GameSceneNamed(_options.StartScene))
    Loader::Load(_engine->Scenes(), *scene);
  else
    _engine->Scenes().LoadScene(_options.StartScene);
  std::string timing = "Started in " + WholeMs(MsSince(LaunchTime)) + " ms (";
  if (_window) timing += "the window and the sound card " + WholeMs(windowMs) + " ms; ";
  Log::Info(timing + "the catalogs " + WholeMs(content.CatalogsMs()) + " ms and the sounds " + WholeMs(content.SoundsMs()) +
            " ms on threads of their own meanwhile)");
  return true;
}

// An unknown first scene is refused before a window opens, with the names that exist. The game's
// scenes are registered once the adverts they are given are made, after the window: this only
// asks for the names.
bool Application::StartSceneExists() {
  SceneManager names{*_engine};
  RegisterScenes(names);
  if (names.IsRegistered(_options.StartScene)) return true;
  std::string list;
  for (const std::string& name : names.Names()) list += (list.empty() ? "" : ", ") + name;
  Log::Error("There is no scene named '" + _options.StartScene + "'; the scenes are: " + list);
  return false;
}

// The window, the pointer on the interface and the sound card; false (logged) without a window.
bool Application::OpenWindow(const RenderSettings& display) {
  std::string error;
  _window = Window::Open({_options.Width, _options.Height, _options.Fullscreen || display.Fullscreen, display.VSync, "Stonemere"}, error);
  if (!_window) {
    Log::Error("Cannot start the game window: " + error);
    return false;
  }
  _window->OnEvent.Add([this](const SDL_Event& e) {
    if (e.type == SDL_KEYDOWN && !e.key.repeat) HandleWindowKeys(e.key.keysym.sym);
    // Switching away pauses the game, which saves: a player may never come back to it.
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) _engine->SetApplicationPaused(true);
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) _engine->SetApplicationPaused(false);
  });
  UIFont::AddLargeSizes();
  _pointerInput = std::make_unique<SdlPointerInput>(_window->Native(), _ui->Events());
  _window->OnEvent.Add([this](const SDL_Event& e) { _pointerInput->Handle(e); });
  _engine->AddStageHandler(FrameStage::PlatformEvents, [this] {
    _pointerInput->UpdateScreenSize();
    _window->PumpEvents();
  });
  std::string audioError;
  if (!_engine->Audio().OpenDeviceOutput(audioError)) Log::Warning("Playing without sound: " + audioError);
  return true;
}

// The outside services: preferences in the data folder, and what the deployment settings name.
// Settings that do not read leave the game without a remote source and offline, never stopped.
void Application::StartServices() {
  _preferences = std::make_unique<Preferences>(_options.DataDir / Preferences::FileName);
  _engine->Services().Prefs = _preferences.get();
  _http = std::make_unique<HttpClient>();
  _engine->Services().Http = _http.get();
  _engine->AddStageHandler(FrameStage::PlatformEvents, [this] { _http->Poll(); });
  ServiceSettings settings;
  if (std::string error; !settings.Load(ConfigFolder::File(ServiceSettings::FileName), error)) {
    Log::Warning(error + "; playing without remote settings, offline");
    settings = ServiceSettings{};
    settings.Offline = true;
  }
  _remoteConfig = std::make_unique<RemoteConfigService>(*_http, settings.RemoteConfigUrl(ConfigFolder::Path()),
                                                        settings.RemoteConfigConnectTimeoutMs,
                                                        settings.RemoteConfigTimeoutMs, settings.RemoteConfigThrottleSeconds);
  _engine->Services().RemoteConfig = _remoteConfig.get();
  _device = std::make_unique<DesktopDeviceServices>(*_preferences, *_http, settings, _engine->Clock());
  _engine->Services().Device = _device.get();
}

// The prepared content goes to the scenes and the audio; a content error stops the start, naming
// the file, rather than leaving a world without land.
bool Application::TakeContent(StartupContent& content) {
  _engine->Audio().SetSounds(content.TakeSounds());
  std::string error;
  std::unique_ptr<GameCatalogs> catalogs = content.TakeCatalogs(error);
  if (!catalogs) {
    Log::Error("Cannot start: " + error);
    return false;
  }
  GameCatalogs::SetShared(std::move(catalogs));
  return true;
}

int Application::Run() {
  if (!Start()) return 1;
  long frame = 0;
  FrameReport report;
  while (!_engine->QuitRequested() && !(_window && _window->CloseRequested()) && !QuitSignal::Received()) {
    const auto frameStart = std::chrono::steady_clock::now();
    const double cpuStart = ThreadClock::CpuMs();
    _engine->RunFrame();
    ++frame;
    const bool last = _options.Frames > 0 && frame >= _options.Frames;
    if (_window) {
      if (last && !_options.Screenshot.empty()) SaveScreenshot(_options.Screenshot);
      if (_screenshotRequested) {
        _screenshotRequested = false;
        SaveScreenshot(_options.DataDir / "screenshots" / ScreenshotName(std::chrono::system_clock::now()));
      }
      _renderer->Present();
    }
    const double workMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - frameStart).count();
    const double workCpuMs = ThreadClock::CpuMs() - cpuStart;
    if (_window) KeepPaceWithRenderThread(frameStart);
    // After presenting: a software rasteriser finishes the picture in the swap.
    if (!_options.FrameReport.empty()) RecordFrame(report, frameStart, workMs, workCpuMs);
    if (last || (_soak && _soak->Finished())) break;
  }
  // The record and the world are saved here, on the main thread, whatever ended the loop.
  _engine->NotifyApplicationQuit();
  // The last frame's picture (and screenshot) is drawn before the figures are taken.
  _renderer->Finish();
  if (_screenshotFailed) return 1;
  Log::Info("Stonemere closed after " + std::to_string(frame) + " frames");
  bool failed = false;
  if (!_options.FrameReport.empty()) {
    std::string error;
    if (!report.Write(_options.FrameReport, error)) {
      Log::Error("Cannot write the frame report " + _options.FrameReport.string() + ": " + error);
      failed = true;
    } else {
      Log::Info("Frame report " + _options.FrameReport.string() + ": " + report.Summary());
    }
  }
  if (_soak) {
    if (_soak->Violations() > 0) {
      Log::Error(_soak->Summary());
      return 1;
    }
    Log::Info(_soak->Summary());
  }
  return failed ? 1 : 0;
}

bool Application::Saving() {
  const bool now = DataManager::HasInstance() && DataManager::Instance()->SaveHandedOver();
  return std::exchange(_savedLastFrame, now) || now;
}

void Application::RecordFrame(FrameReport& report, std::chrono::steady_clock::time_point frameStart, double workMs,
                              double workCpuMs) {
  FrameReport::Frame f;
  f.FrameMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - frameStart).count();
  f.WorkMs = workMs;
  f.WorkCpuMs = workCpuMs;
  f.Saving = Saving() && (!_heavySave || _heavySave->LoadMade());
  f.RenderMs = _renderer->LastSubmitMs();
  f.RenderCpuMs = _renderer->LastSubmitCpuMs();
  if (const RenderThread* thread = _renderer->Thread()) {
    f.FramesDrawn = thread->FramesDrawn();
    f.DrawMs = thread->LastFrameMs();
    f.DrawCpuMs = thread->LastFrameCpuMs();
    f.DrawIntervalMs = thread->LastIntervalMs();
  }
  if (const ChunkRenderer* chunks = _engine->GetChunkRenderer()) {
    f.Chunks = chunks->Stats().ChunksDrawn;
    f.Quads = chunks->Stats().QuadsDrawn;
    f.QuadsSent = chunks->Stats().QuadsSent;
    if (const VoxelWorld* world = chunks->World()) {
      f.TerrainShown = world->StartupShown() && f.Chunks > 0;
      f.ViewFilled = world->StreamingComplete() && chunks->Idle();
    }
  }
  f.SinceLaunchMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - LaunchTime).count();
  report.Record(f);
}

void Application::HandleWindowKeys(int key) {
  if (key == SDLK_F11) _window->ToggleFullscreen();
  if (key == SDLK_F2) _screenshotRequested = true;
}

std::string Application::ScreenshotName(std::chrono::system_clock::time_point at) {
  const std::time_t stamp = std::chrono::system_clock::to_time_t(at);
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(at.time_since_epoch()).count() % 1000;
  std::tm local{};
  localtime_r(&stamp, &local);
  std::ostringstream name;
  name << "stonemere-" << std::put_time(&local, "%Y%m%d-%H%M%S") << '-' << std::setw(3) << std::setfill('0') << millis
       << ".png";
  return name.str();
}

void Application::SaveScreenshot(const std::filesystem::path& file) {
  _renderer->SaveScreenshot(file, [this, file](bool saved, const std::string& error) {
    if (saved) {
      Log::Info("Screenshot saved to " + file.string());
      return;
    }
    Log::Error("Cannot save the screenshot " + file.string() + ": " + error);
    _screenshotFailed = true;
  });
}

void Application::KeepPaceWithRenderThread(std::chrono::steady_clock::time_point frameStart) const {
  // Frames recorded faster than the render thread draws them would only replace each other:
  // the main thread takes about as long per frame as the last one drawn, a little less so a
  // fresh frame is waiting when the render thread comes for it. A pause, never a wait on it.
  const RenderThread* thread = _renderer->Thread();
  if (!thread) return;
  const double ms = std::min(thread->LastFrameMs() * 0.9, 100.0);
  std::this_thread::sleep_until(frameStart + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                 std::chrono::duration<double, std::milli>(ms)));
}

}  // namespace Stonemere
