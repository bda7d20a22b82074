/*
 * Drives the frame loop and decides when objects die and are freed. Step runs the phases in a
 * fixed order, while other methods fill queues and lists that a later phase drains. Destruction
 * has two halves: DestroyObject and DestroyComponent run hooks and end references at once, then
 * FreeDestroyed releases the memory late in the frame. Hooks may call back into the world, so
 * lists they can grow are walked by index or swapped out first. Only construction, the end of
 * destruction and PostToCurrent take the mutex; the rest belongs on the thread that calls Step.
 */
#include "runtime/core/world.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <mutex>
#include <stdexcept>

#include "runtime/assets/template.h"
#include "runtime/core/gameobject.h"
#include "runtime/core/guard.h"
#include "runtime/core/log.h"
#include "runtime/core/script.h"

namespace rt {
namespace {

// Guards the running world against posts from other threads while it comes and goes.
std::mutex& CurrentMutex() {
  static std::mutex mutex;
  return mutex;
}
// Atomic so that Current and Get can read it without the mutex. The mutex is for callers that need
// the world to stay alive while they use it.
std::atomic<World*> g_current{nullptr};

// Appends parents before their children, in sibling order, which gives the destroy hooks their
// depth-first order.
void CollectSubtree(GameObject* root, std::vector<GameObject*>& out) {
  out.push_back(root);
  RectTransform& t = root->transform();
  for (int i = 0; i < t.childCount(); ++i) CollectSubtree(t.GetChild(i)->gameObject(), out);
}

// "UI/Shop" gives "Shop"; a path without a slash comes back whole.
std::string_view LastSegment(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

GameObject* FindActiveIn(GameObject* go, std::string_view name) {
  // An inactive object ends the search of its whole branch.
  if (!go->activeInHierarchy()) return nullptr;
  if (go->name() == name) return go;
  RectTransform& t = go->transform();
  for (int i = 0; i < t.childCount(); ++i) {
    if (GameObject* found = FindActiveIn(t.GetChild(i)->gameObject(), name)) return found;
  }
  return nullptr;
}

}  // namespace

// Member order matters: scheduler_ is handed clock_, and prefs_ and resources_ read their folders
// from app_, because config.folders has already been moved from.
World::World(WorldConfig config)
    : wallClock_(config.unixTime, config.utcOffsetSeconds),
      screen_(config.screenWidth, config.screenHeight, config.safeArea, config.dpi),
      app_(std::move(config.folders), std::move(config.systemLanguage)),
      random_(config.seed),
      scheduler_(clock_),
      prefs_(std::filesystem::path(app_.folders().persistent) / "prefs.json"),
      resources_(app_.folders().assets),
      active_(std::make_unique<Scene>("Main")) {
  std::lock_guard lock(CurrentMutex());
  // Throwing from the constructor means ~World does not run, so g_current keeps pointing at the
  // first world.
  if (g_current.load()) throw std::logic_error("another rt::World is already running");
  g_current = this;
}

World::~World() {
  // Objects go first, while the extensions and g_current still stand, because their hooks may
  // reach for both.
  DestroyAllRoots(*active_);
  DestroyAllRoots(persistent_);
  FreeDestroyed();
  while (!extensions_.empty()) {
    // Moved out and popped before it is released, so the extension's destructor runs when the list
    // no longer names it, and those made earlier are still there.
    std::shared_ptr<void> last = std::move(extensions_.back().object);
    extensions_.pop_back();
    last.reset();
  }
  // A post in progress holds this mutex, so it finishes before the members, mainThread_ among
  // them, are destroyed after this body.
  std::lock_guard lock(CurrentMutex());
  g_current = nullptr;
}

World* World::Current() {
  return g_current.load();
}

World& World::Get() {
  World* world = g_current.load();
  if (!world) throw std::logic_error("no rt::World is running");
  return *world;
}

bool World::PostToCurrent(std::function<void()> action) {
  // Held across the Post, so the world cannot finish its destructor between the check and the
  // call.
  std::lock_guard lock(CurrentMutex());
  World* world = g_current.load();
  if (!world) return false;
  world->mainThread_.Post(std::move(action));
  return true;
}

void World::Step(double dt) {
  if (stepping_) {
    Log::Error("World::Step called from inside a frame; ignored");
    return;
  }
  stepping_ = true;
  clock_.Advance(dt);
  wallClock_.Advance(clock_.unscaledDeltaTime());
  RunSystems(Phase::Input);
  mainThread_.RunPending();
  // Comes before Update because the walk below skips scripts that have not started. A behaviour
  // queued during Start or later waits for the next frame.
  RunStarts();
  ForEachLiveScript("Update", true, [](Script& s) { s.Update(); });
  for (int steps = clock_.TakeFixedSteps(); steps > 0; --steps) {
    ForEachLiveScript("FixedUpdate", true, [](Script& s) { s.FixedUpdate(); });
  }
  scheduler_.RunDue();
  RunSystems(Phase::Timers);
  RunSystems(Phase::Tweens);
  ForEachLiveScript("LateUpdate", true, [](Script& s) { s.LateUpdate(); });
  RunSystems(Phase::Layout);
  ReportSizeChanges();
  std::vector<std::function<void()>> endOfFrame;
  // Callbacks registered by these callbacks land in the emptied member list and run next frame,
  // instead of growing the list being walked.
  endOfFrame.swap(endOfFrame_);
  for (auto& action : endOfFrame) Guarded("end-of-frame callback", action);
  RunSystems(Phase::EndOfFrame);
  FreeDestroyed();
  // Ahead of Render, so the new scene is drawn in this frame, although its behaviours get Start
  // only in the next one. A request made by a Render system waits a frame.
  RunSceneLoad();
  RunSystems(Phase::Render);
  stepping_ = false;
}

void World::RunStarts() {
  std::vector<Ref<Behaviour>> queue;
  queue.swap(startQueue_);
  for (const Ref<Behaviour>& ref : queue) {
    Behaviour* b = ref.get();
    if (!b) continue;
    // Cleared even when the behaviour is no longer live, so that it does not go on reading as
    // queued after leaving the queue.
    b->startQueued_ = false;
    if (b->live_ && !b->started_) {
      // Set before the hook, so a behaviour that gets queued again from inside its own Start is
      // not started twice.
      b->started_ = true;
      GuardedHook("Start", *b, [b] { b->Start(); });
    }
  }
}

template <class F>
void World::ForEachLiveScript(const char* hook, bool startedOnly, F&& call) {
  // Scripts that awake during the walk are appended and wait for the next frame.
  const std::size_t count = scripts_.size();
  // By index, since a hook may append and reallocate the list. Entries are erased only in
  // FreeDestroyed, so positions hold during the walk, and a script destroyed on the way reads
  // null.
  for (std::size_t i = 0; i < count; ++i) {
    Script* s = scripts_[i].get();
    if (!s || !s->live_ || (startedOnly && !s->started_)) continue;
    GuardedHook(hook, *s, [&] { call(*s); });
  }
}

void World::RegisterScript(Script* script) {
  scripts_.emplace_back(script);
}

void World::QueueStart(Behaviour* behaviour) {
  startQueue_.emplace_back(behaviour);
}

void World::SetPaused(bool paused) {
  // Repeating the current state sends no event. The flag changes before the hooks run, so they
  // read the new value, and scripts still waiting for Start are told as well.
  if (app_.paused_ == paused) return;
  app_.paused_ = paused;
  ForEachLiveScript("OnApplicationPause", false,
                    [paused](Script& s) { s.OnApplicationPause(paused); });
}

void World::SetFocused(bool focused) {
  if (app_.focused_ == focused) return;
  app_.focused_ = focused;
  ForEachLiveScript("OnApplicationFocus", false,
                    [focused](Script& s) { s.OnApplicationFocus(focused); });
}

// ---- destruction

void World::DestroyObject(GameObject* root) {
  if (root->destroyed()) return;
  std::vector<GameObject*> subtree;
  CollectSubtree(root, subtree);
  // Marked first: nested Destroy calls from the hooks below then find nothing to do, and
  // nothing in the subtree counts as active any more.
  for (GameObject* go : subtree) go->MarkDestroying();
  // The whole subtree is disabled before the first OnDestroy runs. Sizes are read again on each
  // pass because a hook may add components.
  for (GameObject* go : subtree) {
    for (std::size_t i = 0; i < go->components_.size(); ++i)
      go->components_[i]->SendDisableForDestroy();
  }
  for (GameObject* go : subtree) {
    for (std::size_t i = 0; i < go->components_.size(); ++i) go->components_[i]->SendDestroy();
  }
  // Only after the hooks, which can therefore still use references into the subtree.
  KillSubtree(root);

  RectTransform& t = root->transform();
  if (auto* siblings = t.Siblings()) {
    auto it = std::find_if(siblings->begin(), siblings->end(),
                           [root](const auto& p) { return p.get() == root; });
    if (it != siblings->end()) {
      // Ownership moves to the dead list, which keeps the memory until FreeDestroyed, while the
      // erase shortens the sibling list now: a parent of three has two children from here on.
      deadObjects_.push_back(std::move(*it));
      siblings->erase(it);
    }
  }
  // A detached root stays with its owner, who frees it.
  t.parent_ = nullptr;
  root->scene_ = nullptr;
}

// The hooks may have added objects and components to the subtree: they die with it unawoken.
void World::KillSubtree(GameObject* root) {
  std::vector<GameObject*> subtree;
  // Collected again, because the caller's list dates from before the hooks.
  CollectSubtree(root, subtree);
  for (GameObject* go : subtree) {
    go->MarkDestroying();
    for (const auto& c : go->components_) {
      c->MarkDestroying();
      // Cancelled along with the kill, so no timed call fires for a dead component.
      scheduler_.CancelAllOwnedBy(c.get());
      c->Kill();
    }
    go->Kill();
  }
}

void World::DestroyComponent(Component* component) {
  GameObject* go = component->gameObject();
  // When the whole object is already going, DestroyObject takes care of its components.
  if (component->destroyed() || !go || go->destroyed()) return;
  if (component == &go->transform()) {
    Log::Error("Destroy: the RectTransform of " + go->path() + " goes only with its object");
    return;
  }
  // Marked before the hooks, so a nested Destroy of the same component returns at the check above.
  component->MarkDestroying();
  component->SendDisableForDestroy();
  component->SendDestroy();
  scheduler_.CancelAllOwnedBy(component);
  component->Kill();
  // The component stays in its object's list until FreeDestroyed. The Ref to the owner shows by
  // then whether the object went first and took the component with it.
  deadComponents_.emplace_back(go, component);
}

void World::FreeDestroyed() {
  std::vector<std::pair<Ref<GameObject>, Component*>> components;
  components.swap(deadComponents_);
  std::vector<std::unique_ptr<Component>> freed;
  for (auto& [owner, component] : components) {
    GameObject* go = owner.get();
    if (!go) continue;  // went with its object
    auto& list = go->components_;
    // The stored pointer is only compared, not followed.
    auto it = std::find_if(list.begin(), list.end(),
                           [c = component](const auto& p) { return p.get() == c; });
    if (it == list.end()) continue;
    // Taken out of the object's list first and destroyed together below, once the lists are
    // settled.
    freed.push_back(std::move(*it));
    list.erase(it);
  }
  freed.clear();
  // Destructors must not see a list that is being cleared.
  std::vector<std::unique_ptr<GameObject>> objects;
  objects.swap(deadObjects_);
  objects.clear();
  // Scripts killed since the last call read null by now; dropping them here keeps the indexes
  // steady during script walks.
  std::erase_if(scripts_, [](const Ref<Script>& s) { return !s; });
}

// Hooks of the dying roots may make new roots; they go too, within a few rounds.
void World::DestroyAllRoots(Scene& scene) {
  // The limit ends the loop even if each round's hooks keep making new roots.
  for (int round = 0; round < 8 && scene.rootCount() > 0; ++round) {
    for (GameObject* root : scene.GetRootGameObjects()) Destroy(root);
  }
}

// ---- scenes

void World::DontDestroyOnLoad(GameObject* root) {
  if (!root || root->destroyed()) return;
  // Only a root of the active scene can move. One that is already persistent returns silently;
  // others get a warning.
  if (root->transform().parent() || root->scene_ != active_.get()) {
    if (root->scene_ != &persistent_) {
      Log::Warning("DontDestroyOnLoad: " + root->path() + " is not a root of the active scene");
    }
    return;
  }
  auto& roots = active_->roots_;
  auto it =
      std::find_if(roots.begin(), roots.end(), [root](const auto& p) { return p.get() == root; });
  // Only the owning pointer changes lists; the object keeps its address, so pointers to it stay
  // good.
  persistent_.roots_.push_back(std::move(*it));
  roots.erase(it);
  root->scene_ = &persistent_;
}

void World::RegisterScene(std::string path, SceneBuilder build) {
  // Registering the same path again replaces the builder.
  sceneBuilders_[std::move(path)] = std::move(build);
}

void World::LoadScene(std::string path) {
  if (!sceneBuilders_.contains(path) && !resources_.Resolve(path, AssetKind::Scene)) {
    Log::Error("LoadScene: no scene \"" + path + "\"");
    return;
  }
  // The last request wins: two calls before the load runs load only the second scene.
  pendingScene_ = std::move(path);
}

int World::AddSceneLoadedListener(std::function<void(Scene&)> listener) {
  sceneLoadedListeners_.emplace_back(nextListenerId_, std::move(listener));
  return nextListenerId_++;
}

void World::RemoveSceneLoadedListener(int id) {
  std::erase_if(sceneLoadedListeners_, [id](const auto& l) { return l.first == id; });
}

void World::RunSceneLoad() {
  if (pendingScene_.empty()) return;
  const std::string path = std::move(pendingScene_);
  // Emptied before any hook runs, so a LoadScene called from a hook, builder or listener is kept
  // for the next frame.
  pendingScene_.clear();
  auto builder = sceneBuilders_.find(path);
  std::vector<std::unique_ptr<GameObject>> roots;
  // A scene file is built in full before the old scene is touched, so a failed load can return
  // with everything in place. A builder needs the new scene and runs further down.
  if (builder == sceneBuilders_.end()) {
    auto file = std::static_pointer_cast<Template>(resources_.Load(path, AssetKind::Scene));
    if (!file) {
      Log::Error("LoadScene: scene \"" + path + "\" cannot be loaded; the old scene stays");
      return;
    }
    for (std::size_t i = 0; i < file->roots().size(); ++i) {
      if (auto root = file->Build(i)) roots.push_back(std::move(root));
    }
  }
  DestroyAllRoots(*active_);
  FreeDestroyed();
  active_ = std::make_unique<Scene>(std::string(LastSegment(path)));
  if (builder != sceneBuilders_.end()) {
    Guarded("building scene " + path, [&] { builder->second(*active_); });
  }
  // Attached only once active_ is the new scene, so their hooks see it as the active one.
  for (auto& root : roots) GameObject::Attach(std::move(root));
  // A copy, so listeners may add or remove listeners. One removed during the walk still gets this
  // call.
  const auto listeners = sceneLoadedListeners_;
  for (const auto& [id, listener] : listeners) {
    Guarded("scene-loaded listener", [&] { listener(*active_); });
  }
}

// ---- lookup

std::array<const Scene*, 2> World::LoadedScenes() const {
  return {active_.get(), &persistent_};
}

GameObject* World::FindPath(std::string_view path) const {
  const std::size_t slash = path.find('/');
  // "Root/Child/Name" splits into "Root" and "Child/Name". Without a slash the whole path is the
  // root name and the rest is empty.
  const std::string_view first = path.substr(0, slash);
  const std::string_view rest =
      slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  for (const Scene* scene : LoadedScenes()) {
    for (const auto& root : scene->roots_) {
      if (root->name() != first) continue;
      // A miss goes on to the next root, since several roots may share a name.
      if (RectTransform* found = root->transform().Find(rest)) return found->gameObject();
    }
  }
  return nullptr;
}

GameObject* World::FindActive(std::string_view nameOrPath) const {
  const bool isPath = nameOrPath.find('/') != std::string_view::npos;
  for (const Scene* scene : LoadedScenes()) {
    for (const auto& root : scene->roots_) {
      if (!isPath) {
        if (GameObject* found = FindActiveIn(root.get(), nameOrPath)) return found;
        continue;
      }
      GameObject* go = root.get();
      std::string_view rest = nameOrPath;
      bool matched = true;
      // For "A/B" the first pass compares "A" with the root itself and leaves "B"; the second
      // looks for "B" among the root's children.
      for (bool first = true; matched && !rest.empty(); first = false) {
        const std::size_t slash = rest.find('/');
        const std::string_view step = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
        if (first) {
          matched = go->name() == step && go->activeInHierarchy();
          continue;
        }
        GameObject* next = nullptr;
        RectTransform& t = go->transform();
        // Takes the first active child of that name and does not return to try a later sibling.
        for (int i = 0; i < t.childCount() && !next; ++i) {
          GameObject* child = t.GetChild(i)->gameObject();
          if (child->name() == step && child->activeInHierarchy()) next = child;
        }
        matched = next != nullptr;
        if (next) go = next;
      }
      if (matched) return go;
    }
  }
  return nullptr;
}

// ---- systems

World::SystemId World::AddSystem(Phase phase, std::string name, std::function<void()> run) {
  // Systems of one phase run in the order they were added.
  systems_.push_back(System{nextSystemId_, phase, std::move(name), std::move(run)});
  return nextSystemId_++;
}

void World::RemoveSystem(SystemId id) {
  // Cleared rather than erased: the phase that runs it may be walking the list.
  for (System& s : systems_) {
    if (s.id == id) s.run = nullptr;
  }
}

void World::RunSystems(Phase phase) {
  for (std::size_t i = 0; i < systems_.size(); ++i) {
    if (systems_[i].phase != phase || !systems_[i].run) continue;
    // A copy, because the system may remove itself or add others, which would clear or move the
    // stored function while it runs.
    const std::function<void()> run = systems_[i].run;
    Guarded(systems_[i].name, run);
  }
  std::erase_if(systems_, [](const System& s) { return !s.run; });
}

void World::ReportSizeChanges() {
  // Holds Refs because a hook may destroy objects still waiting here. Roots and children are
  // pushed in reverse so that they pop in sibling order.
  std::vector<Ref<GameObject>> stack;
  for (const Scene* scene : LoadedScenes()) {
    for (auto it = scene->roots_.rbegin(); it != scene->roots_.rend(); ++it)
      stack.emplace_back(it->get());
  }
  while (!stack.empty()) {
    GameObject* go = stack.back().get();
    stack.pop_back();
    // An inactive branch keeps its stored sizes, so a change made meanwhile is reported once it is
    // active again.
    if (!go || !go->activeInHierarchy()) continue;
    RectTransform& t = go->transform();
    const Vec2 size = t.rect().size();
    // The first visit only records the size and calls no hook.
    if (!t.sizeKnown_) {
      t.sizeKnown_ = true;
      t.lastSize_ = size;
    } else if (size != t.lastSize_) {
      // Stored before the hooks, so a hook that resizes its own rect is reported next frame.
      t.lastSize_ = size;
      for (std::size_t i = 0; i < go->components_.size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(go->components_[i].get());
        if (b && b->live_) {
          GuardedHook("OnRectTransformDimensionsChange", *b,
                      [b] { b->OnRectTransformDimensionsChange(); });
        }
      }
    }
    // Pushed after the hooks, so children they added are visited too.
    for (int i = t.childCount() - 1; i >= 0; --i) stack.emplace_back(t.GetChild(i)->gameObject());
  }
}

GameObject* FindObject(std::string_view nameOrPath) {
  return World::Get().FindActive(nameOrPath);
}

void DontDestroyOnLoad(GameObject* root) {
  World::Get().DontDestroyOnLoad(root);
}

}  // namespace rt
