#pragma once
#include <atomic>
#include <chrono>
#include <ctime>
#include <memory>
#include <string>

#include "app/AppOptions.h"

namespace Stonemere {

class Engine;
class Window;
class Renderer;
class InputSystem;
class SdlInputSource;
class UIRuntime;
class SdlPointerInput;
class FrameReport;
class SoakRun;
class HeavyAutoSave;
class DataFolderLock;
class Preferences;
class HttpClient;
class RemoteConfigService;
class DesktopDeviceServices;
class AnalyticsSenders;
class StartupContent;
class RenderSettings;

// Owns the engine, the window and the renderer, and runs the frame loop until the window
// closes, the game quits or the requested number of frames has run.
class Application {
 public:
  explicit Application(AppOptions options);
  ~Application();
  int Run();
  // The file name F2 saves a screenshot under: local time to the millisecond, so shots taken
  // within one second do not replace one another.
  static std::string ScreenshotName(std::chrono::system_clock::time_point at);

 private:
  bool Start();
  bool StartSceneExists();
  bool OpenWindow(const RenderSettings& display);
  bool TakeContent(StartupContent& content);
  void StartServices();
  void HandleWindowKeys(int key);
  // Saved with the frame being drawn; a failure is logged and makes the run end with 1.
  void SaveScreenshot(const std::filesystem::path& file);
  void KeepPaceWithRenderThread(std::chrono::steady_clock::time_point frameStart) const;
  void RecordFrame(FrameReport& report, std::chrono::steady_clock::time_point frameStart, double workMs, double workCpuMs);
  // Whether a save is with the save worker at the end of this frame or was at the end of the last.
  bool Saving();

  AppOptions _options;
  // First member, so the data folder is let go after everything that may still write to it.
  std::unique_ptr<DataFolderLock> _folderLock;
  // Before the engine, so the scenes' last writes to it are saved as it goes.
  std::unique_ptr<Preferences> _preferences;
  std::unique_ptr<HttpClient> _http;
  // After the client, whose requests they cancel as they go.
  std::unique_ptr<RemoteConfigService> _remoteConfig;
  std::unique_ptr<DesktopDeviceServices> _device;
  // After the HTTP client, which it posts through, and before the engine, so its tracker goes
  // first and the senders then keep what they hold.
  std::unique_ptr<AnalyticsSenders> _analytics;
  std::unique_ptr<Engine> _engine;
  std::unique_ptr<Window> _window;
  std::unique_ptr<Renderer> _renderer;
  std::unique_ptr<InputSystem> _input;
  std::unique_ptr<SdlInputSource> _inputSource;
  std::unique_ptr<UIRuntime> _ui;
  std::unique_ptr<SdlPointerInput> _pointerInput;
  std::unique_ptr<SoakRun> _soak;
  std::unique_ptr<HeavyAutoSave> _heavySave;
  bool _savedLastFrame = false;
  bool _screenshotRequested = false;
  std::atomic<bool> _screenshotFailed{false};  // set on the render thread
};

}  // namespace Stonemere
