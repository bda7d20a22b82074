#pragma once
// The world: scenes, clocks, services and the frame loop. One world runs at a time; the
// static service facades (Time, Clock, Screen, Application, Random, MainThread) reach it.
//
// Step(dt) runs one frame in these phases:
//   1. Clocks: unscaled += dt, scaled += dt * timeScale, wall clock += dt, frame + 1.
//   2. Input: the Input systems (queued key, pointer and text events become this frame's).
//   3. Main thread: actions posted before this phase, in posting order.
//   4. Start of behaviours enabled since the last frame, then Update of every started script.
//   5. Fixed steps (50 Hz on the scaled clock, at most 10 a frame): FixedUpdate.
//   6. Timed calls due (scaled, then unscaled), then the Timers systems (routines).
//   7. Tweens systems.
//   8. LateUpdate of every started script.
//   9. Layout systems, then OnRectTransformDimensionsChange where a rect's size changed.
//  10. End of frame: callbacks registered before this phase, then the EndOfFrame systems.
//  11. Destroyed objects are freed; a requested scene load runs.
//  12. Render systems.
// Systems are added by the layers that need them (input, routines, tweens, layout, drawing).
//
// Destroy(object): at once its subtree gets OnDisable (active and enabled behaviours), then
// OnDestroy (behaviours that awoke), both depth-first in component order; then every Ref to
// the subtree reads null, its timed calls are cancelled and it leaves its parent (the child
// count drops at once). Its memory is freed in phase 11, so `this` stays valid until the
// running callback returns. Destroy of a component works the same for that component alone;
// a RectTransform cannot be destroyed without its object.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "runtime/assets/resources.h"
#include "runtime/core/application.h"
#include "runtime/core/clock.h"
#include "runtime/core/main_thread.h"
#include "runtime/core/prefs.h"
#include "runtime/core/random.h"
#include "runtime/core/ref.h"
#include "runtime/core/scene.h"
#include "runtime/core/scheduler.h"
#include "runtime/core/screen.h"
#include "runtime/core/time.h"

namespace rt {

class Behaviour;
class Component;
class GameObject;
class Script;

struct WorldConfig {
  AppFolders folders;
  int screenWidth = 1080, screenHeight = 1920;
  Rect safeArea{};  // empty: the whole screen
  float dpi = 160;
  double unixTime = 1'700'000'000;
  int utcOffsetSeconds = 8 * 3600;
  uint64_t seed = 1;
  std::string systemLanguage = "zh";
};

enum class Phase { Input, Timers, Tweens, Layout, EndOfFrame, Render };

class World {
 public:
  using SceneBuilder = std::function<void(Scene&)>;
  using SystemId = uint64_t;

  explicit World(WorldConfig config = {});
  // Destroys every scene's objects (their hooks run) and frees them.
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The running world, or nullptr.
  static World* Current();
  // The running world; throws std::logic_error when none runs.
  static World& Get();
  // Thread-safe post to the running world's main-thread queue; false when none runs.
  static bool PostToCurrent(std::function<void()> action);

  void Step(double dt);

  FrameClock& clock() { return clock_; }
  WallClock& wallClock() { return wallClock_; }
  ScreenState& screen() { return screen_; }
  AppState& app() { return app_; }
  RandomSource& random() { return random_; }
  Scheduler& scheduler() { return scheduler_; }
  MainThreadQueue& mainThread() { return mainThread_; }
  PrefsStore& prefs() { return prefs_; }
  Resources& resources() { return resources_; }

  // Scenes. There is always an active scene (at first an empty one named "Main").
  Scene& activeScene() { return *active_; }
  // Roots moved here by DontDestroyOnLoad survive scene loads.
  Scene& persistentScene() { return persistent_; }
  void DontDestroyOnLoad(GameObject* root);
  // Scenes made in code: LoadScene(path) runs `build` on the new, empty scene. They take
  // precedence over scene files (resources "<path>.scene.json").
  void RegisterScene(std::string path, SceneBuilder build);
  // Runs in phase 11 of the current frame (or of the next, when called after it): the new
  // scene's objects are built, the old scene's roots are destroyed, the new roots are
  // attached (their hooks run) and the scene-loaded listeners run. An unknown path, or a
  // scene file with errors, is logged and changes nothing.
  void LoadScene(std::string path);
  bool sceneLoadPending() const { return !pendingScene_.empty(); }
  int AddSceneLoadedListener(std::function<void(Scene&)> listener);
  void RemoveSceneLoadedListener(int id);

  // Lookup from the roots of the active scene, then the persistent scene.
  // Path: "Root/Child/Name", every step by exact name, inactive objects included.
  GameObject* FindPath(std::string_view path) const;
  // Active objects only. A name without '/' is searched for in every active object,
  // depth-first; a path is followed from the roots.
  GameObject* FindActive(std::string_view nameOrPath) const;

  SystemId AddSystem(Phase phase, std::string name, std::function<void()> run);
  void RemoveSystem(SystemId id);

  // Application events, delivered at once to every active and enabled script.
  void SetPaused(bool paused);
  void SetFocused(bool focused);

  void AtEndOfFrame(std::function<void()> action) { endOfFrame_.push_back(std::move(action)); }

  // State that a layer above the core keeps per world (input, events, routines, tweens,
  // audio): made on first use as T(World&), destroyed with the world after its objects, the
  // last made first.
  template <class T>
  T& Extension() {
    const std::type_index key(typeid(T));
    for (const ExtensionSlot& slot : extensions_) {
      if (slot.key == key) return *static_cast<T*>(slot.object.get());
    }
    auto object = std::make_shared<T>(*this);
    extensions_.push_back({key, object});
    return *object;
  }

  // Used by the object model.
  void RegisterScript(Script* script);
  void QueueStart(Behaviour* behaviour);
  void DestroyObject(GameObject* object);
  void DestroyComponent(Component* component);

 private:
  struct ExtensionSlot {
    std::type_index key;
    std::shared_ptr<void> object;
  };
  struct System {
    SystemId id;
    Phase phase;
    std::string name;
    std::function<void()> run;
  };

  std::array<const Scene*, 2> LoadedScenes() const;
  void RunSystems(Phase phase);
  void RunStarts();
  template <class F>
  void ForEachLiveScript(const char* hook, bool startedOnly, F&& call);
  void ReportSizeChanges();
  void FreeDestroyed();
  void RunSceneLoad();
  void KillSubtree(GameObject* root);
  void DestroyAllRoots(Scene& scene);

  FrameClock clock_;
  WallClock wallClock_;
  ScreenState screen_;
  AppState app_;
  RandomSource random_;
  Scheduler scheduler_;
  MainThreadQueue mainThread_;
  PrefsStore prefs_;
  Resources resources_;

  std::unique_ptr<Scene> active_;
  Scene persistent_{"DontDestroyOnLoad"};
  std::unordered_map<std::string, SceneBuilder> sceneBuilders_;
  std::string pendingScene_;
  std::vector<std::pair<int, std::function<void(Scene&)>>> sceneLoadedListeners_;
  int nextListenerId_ = 1;

  std::vector<Ref<Script>> scripts_;
  std::vector<Ref<Behaviour>> startQueue_;
  std::vector<std::function<void()>> endOfFrame_;
  std::vector<System> systems_;
  std::vector<ExtensionSlot> extensions_;
  SystemId nextSystemId_ = 1;
  bool stepping_ = false;

  std::vector<std::unique_ptr<GameObject>> deadObjects_;
  std::vector<std::pair<Ref<GameObject>, Component*>> deadComponents_;
};

// Active objects of every loaded scene (see World::FindActive).
GameObject* FindObject(std::string_view nameOrPath);
void DontDestroyOnLoad(GameObject* root);

}  // namespace rt
