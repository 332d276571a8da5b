// Name-keyed handler sets with copy-on-invoke; the storage behind each form of the event hub.
#pragma once

#include <algorithm>
#include <cstddef>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/EventHandler.h"

// Maps event names to sets of handlers (each handler at most once per name). Invoke calls a
// copy of the set, so handlers may register or unregister during the call; the copy lives in
// a scratch buffer kept per nesting depth, so a steady-state Invoke does not allocate.
template <class... Args>
class EventRegistry {
 public:
  using Handler = BoundHandler<Args...>;

  // Adds handler to name's set unless it is already there. Creates the set on first use.
  void Register(const std::string& name, const Handler& handler) {
    std::vector<Handler>& set = sets_[name];
    if (std::find(set.begin(), set.end(), handler) == set.end()) set.push_back(handler);
  }

  // Removes handler from name's set if present. An emptied set stays in the map.
  void Unregister(const std::string& name, const Handler& handler) {
    auto it = sets_.find(name);
    if (it == sets_.end()) return;
    std::vector<Handler>& set = it->second;
    auto found = std::find(set.begin(), set.end(), handler);
    if (found == set.end()) return;
    *found = set.back();
    set.pop_back();
  }

  // Calls every handler registered under name when the call begins, in no defined order.
  // A name without a set does nothing.
  void Invoke(const std::string& name, const Args&... args) {
    auto it = sets_.find(name);
    if (it == sets_.end()) return;
    if (depth_ == scratch_.size()) scratch_.emplace_back();
    std::vector<Handler>& copy = scratch_[depth_];
    copy.assign(it->second.begin(), it->second.end());
    DepthGuard guard{*this, copy};
    for (const Handler& handler : copy) handler(args...);
  }

  // Handlers registered under name (0 when it has no set).
  std::size_t Count(const std::string& name) const {
    auto it = sets_.find(name);
    return it == sets_.end() ? 0 : it->second.size();
  }

  // Forgets every set. Safe during Invoke: the calls in progress finish on their copies.
  void Clear() { sets_.clear(); }

 private:
  struct DepthGuard {
    EventRegistry& registry;
    std::vector<Handler>& copy;
    DepthGuard(EventRegistry& r, std::vector<Handler>& c) : registry(r), copy(c) { ++registry.depth_; }
    ~DepthGuard() {
      copy.clear();
      --registry.depth_;
    }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
  };

  std::unordered_map<std::string, std::vector<Handler>> sets_;
  std::deque<std::vector<Handler>> scratch_;  // deque: growing it keeps outer buffers in place
  std::size_t depth_ = 0;
};
