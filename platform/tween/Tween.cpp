/*
 * Moves numbers from their current value to an end value over seconds or frames. to and toValues
 * turn their arguments into channels and pass them to one shared engine, which takes channels of
 * the same name away from older tweens of the same object. Each frame the engine advances its
 * tweens, reading the start values only once the delay is over. A tween ends early, without its
 * completion callback, when its target dies, when it is killed or when its last channel is taken
 * over.
 */
#include "tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>

#include "core/FrameHub.h"
#include "vesto/DisplayObject.h"

namespace tween {

namespace {

struct Channel {
  std::string name;
  std::function<double()> get;
  std::function<void(double)> set;
  double start = 0;
  double end = 0;
  bool removed = false;  // taken over by a newer tween
};

// key serves only for comparing, and token tells whether the object still lives, so a new object
// at the same address isn't mistaken for the old one.
struct Running {
  const core::Lifetime* key = nullptr;
  std::weak_ptr<void> token;
  std::vector<std::shared_ptr<Channel>> channels;
  Duration::Unit unit = Duration::Unit::Seconds;
  double length = 0;
  double delay = 0;
  double elapsed = 0;  // seconds or frames since the tween was made
  bool started = false;
  bool dead = false;
  Ease ease = Ease::QuadOut;
  std::function<void()> onComplete;

  bool alive() const { return !dead && !token.expired(); }
};

// NaN and infinity also become 0, so an infinite length acts like no length.
double nonNegative(double v) { return std::isfinite(v) && v > 0 ? v : 0; }

class Engine : public core::Lifetime {
 public:
  bool add(const core::Lifetime* key, Duration length, std::vector<std::shared_ptr<Channel>> channels,
           Options options) {
    auto tw = std::make_shared<Running>();
    tw->key = key;
    tw->token = key->lifeToken();
    tw->unit = length.unit;
    tw->length = nonNegative(length.amount);
    tw->delay = nonNegative(options.delay());
    tw->ease = options.ease();
    tw->onComplete = options.onComplete();
    tw->channels = std::move(channels);
    // Comes before the new tween joins the list, or it would strip its own channels.
    takeOver(*tw);
    // With neither length nor delay, the end values are set and onComplete runs before this call
    // returns. No start values are read, as progress 1 uses only the ends.
    if (tw->length == 0 && tw->delay == 0) {
      tw->started = true;
      finish(*tw);
      return true;
    }
    tweens_.push_back(std::move(tw));
    if (!subscribed_) {
      subscribed_ = true;
      core::FrameHub::get().subscribe(this, [this](double passed) { tick(passed); });
    }
    return true;
  }

  void kill(const core::Lifetime* key) {
    // Marking comes first because tick may be walking a copy of the list, where only the dead flag
    // stops a tween. Values stay where they are.
    for (auto& tw : tweens_)
      if (tw->key == key) tw->dead = true;
    purge();
  }

  bool running(const core::Lifetime* key) {
    purge();
    return std::any_of(tweens_.begin(), tweens_.end(), [key](const auto& tw) { return tw->key == key; });
  }

 private:
  // Takes the properties of tw away from the older tweens of the same object.
  void takeOver(const Running& tw) {
    for (auto& old : tweens_) {
      // A tween made without channels is skipped: it has nothing to lose and goes on to its
      // onComplete.
      if (old->key != tw.key || !old->alive() || old->channels.empty()) continue;
      // If the older tween moves x and alpha and the new one moves x, the older one keeps alpha.
      // The removed flag matters even though the channel is erased below, since apply may hold a
      // copy of the list.
      for (auto& ch : old->channels)
        for (const auto& mine : tw.channels)
          if (ch->name == mine->name) ch->removed = true;
      std::erase_if(old->channels, [](const auto& ch) { return ch->removed; });
      if (old->channels.empty()) old->dead = true;
    }
    purge();
  }

  // Applies progress p (0..1) to every channel; false when the target died on the way.
  bool apply(Running& tw, double p) {
    const auto channels = tw.channels;  // a setter may start a tween that changes the list
    for (const auto& ch : channels) {
      if (ch->removed) continue;
      if (!tw.alive()) return false;
      // The end is set as given, free of rounding. From 10 to 30 with QuadOut, p = 0.5 eases to
      // 0.75 and sets 25.
      ch->set(p >= 1 ? ch->end : ch->start + (ch->end - ch->start) * applyEase(tw.ease, p));
    }
    return tw.alive();
  }

  void begin(Running& tw) {
    tw.started = true;
    for (auto& ch : tw.channels) ch->start = ch->get();
  }

  void finish(Running& tw) {
    const bool done = apply(tw, 1);
    // Dead before the callback, so isTweening called from there no longer counts this tween.
    tw.dead = true;
    if (!done) return;
    if (tw.onComplete) {
      auto done = std::move(tw.onComplete);
      done();
    }
  }

  void tick(double passed) {
    const double step = nonNegative(passed);
    const auto snapshot = tweens_;  // tweens made during this frame start with the next one
    for (const auto& tw : snapshot) {
      if (!tw->alive()) {
        tw->dead = true;
        continue;
      }
      tw->elapsed += tw->unit == Duration::Unit::Frames ? 1 : step;
      // A frame tween with delay 2 and length 4 skips frames 1 and 2, shows 1/4 at frame 3 and
      // ends at frame 6. A tween in seconds starts as soon as the delay is reached, with a small
      // margin for rounding.
      if (tw->unit == Duration::Unit::Frames ? tw->elapsed <= tw->delay : tw->elapsed < tw->delay - 1e-9) continue;
      if (!tw->started) begin(*tw);
      // A tween with a delay but no length jumps to its end here, without a division by zero.
      const double p = tw->length > 0 ? (tw->elapsed - tw->delay) / tw->length : 1;
      // Summed frame times fall short by rounding (ten frames of 0.025 s make 0.2499...).
      if (p >= 1 - 1e-9) {
        finish(*tw);
      } else if (!apply(*tw, p)) {
        tw->dead = true;
      }
    }
    purge();
  }

  void purge() {
    std::erase_if(tweens_, [](const auto& tw) { return !tw->alive(); });
  }

  std::vector<std::shared_ptr<Running>> tweens_;
  bool subscribed_ = false;
};

Engine& engine() {
  static Engine e;
  return e;
}

using Getter = double (vesto::DisplayObject::*)() const;
using Setter = void (vesto::DisplayObject::*)(double);

// The names that to accepts, matched with case. A property becomes tweenable by name once its
// getter and setter are listed here.
const std::unordered_map<std::string, std::pair<Getter, Setter>>& displayProperties() {
  using D = vesto::DisplayObject;
  static const std::unordered_map<std::string, std::pair<Getter, Setter>> props = {
      {"x", {&D::x, &D::setX}},
      {"y", {&D::y, &D::setY}},
      {"scaleX", {&D::scaleX, &D::setScaleX}},
      {"scaleY", {&D::scaleY, &D::setScaleY}},
      {"rotation", {&D::rotation, &D::setRotation}},
      {"alpha", {&D::alpha, &D::setAlpha}},
      {"width", {&D::width, &D::setWidth}},
      {"height", {&D::height, &D::setHeight}},
      {"pivotX", {&D::pivotX, &D::setPivotX}},
      {"pivotY", {&D::pivotY, &D::setPivotY}},
  };
  return props;
}

// Adds ch, or replaces the channel of the same name given earlier in the same call.
void addChannel(std::vector<std::shared_ptr<Channel>>& channels, std::shared_ptr<Channel> ch) {
  // The last value given for a name wins, so no two channels of one tween set the same property.
  for (auto& c : channels)
    if (c->name == ch->name) {
      c = std::move(ch);
      return;
    }
  channels.push_back(std::move(ch));
}

}  // namespace

bool to(vesto::DisplayObject* target, Duration length, const Properties& properties, Options options) {
  if (!target) return false;
  const auto& known = displayProperties();
  std::vector<std::shared_ptr<Channel>> channels;
  for (const auto& [name, end] : properties) {
    auto it = known.find(name);
    // One unknown name refuses the whole call before the engine is touched, so older tweens run on
    // unchanged.
    if (it == known.end()) return false;
    auto ch = std::make_shared<Channel>();
    ch->name = name;
    const auto get = it->second.first;
    const auto set = it->second.second;
    // The engine checks the target's lifetime token before every call.
    ch->get = [target, get] { return (target->*get)(); };
    ch->set = [target, set](double v) { (target->*set)(v); };
    ch->end = end;
    addChannel(channels, std::move(ch));
  }
  return engine().add(target, length, std::move(channels), std::move(options));
}

// Names share one space with those of to for the same object: a value called x here takes over a
// running x tween from there.
bool toValues(const core::Lifetime* target, Duration length, std::vector<Value> values, Options options) {
  if (!target) return false;
  std::vector<std::shared_ptr<Channel>> channels;
  for (auto& v : values) {
    if (!v.get || !v.set) return false;
    auto ch = std::make_shared<Channel>();
    ch->name = std::move(v.name);
    ch->get = std::move(v.get);
    ch->set = std::move(v.set);
    ch->end = v.end;
    addChannel(channels, std::move(ch));
  }
  return engine().add(target, length, std::move(channels), std::move(options));
}

void killTweensOf(const core::Lifetime* target) {
  if (target) engine().kill(target);
}

bool isTweening(const core::Lifetime* target) { return target && engine().running(target); }

}  // namespace tween
