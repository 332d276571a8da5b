// State shared by the readers of one data file: where errors point, how object paths
// resolve, and work deferred until every object of the file exists.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/DataError.h"

namespace eng {

class GameObject;
class Scene;
class Component;
class TypeInfo;
class LoadContext;

// What a type's validation hook reports a value that makes no sense with: a data error at
// the field's JSON path.
class DataCheck {
 public:
  DataCheck(const LoadContext& ctx, const std::string& path) : ctx_(ctx), path_(path) {}
  [[noreturn]] void Fail(const std::string& field, const std::string& what) const;
  const std::string& path() const { return path_; }

 private:
  const LoadContext& ctx_;
  const std::string& path_;
};

class LoadContext {
 public:
  // `text`, when given, is the file's JSON text; it must outlive the context, and lets errors
  // name the line of the value at fault.
  explicit LoadContext(std::string file, const std::string* text = nullptr) : file_(std::move(file)), text_(text) {}

  const std::string& file() const { return file_; }
  [[noreturn]] void Fail(const std::string& jsonPath, const std::string& what) const;

  // Object paths resolve from the roots of `scene`, or, when `root` is set, from that
  // template root ("." names the root itself). "@Name" or "@Name/Child" names a template.
  void SetScope(Scene* scene, GameObject* root) {
    scene_ = scene;
    root_ = root;
  }
  // The object whose components are being read ("" or "." in an event target).
  void SetCurrentObject(GameObject* object) { current_ = object; }
  GameObject* currentObject() const { return current_; }

  // Defers work until every object exists; it runs in the scope (and with the current
  // object) that was set when it was deferred.
  void Defer(std::function<void()> fn) { deferred_.push_back({scene_, root_, current_, std::move(fn)}); }
  // Sets the template root of every deferred entry made so far (a template's root exists
  // only once its node has been built).
  void SetRootOfDeferred(GameObject* root) {
    for (Deferred& d : deferred_) d.root = root;
  }
  // Runs deferred work in the order it was added (more may be added while it runs).
  void RunDeferred();

  // Counts `n` more objects made by this load (template copies included); fails past
  // kMaxObjects, so that templates of templates cannot multiply into millions.
  void CountObjects(size_t n, const std::string& jsonPath);
  static constexpr size_t kMaxObjects = 100000;

  // Finds the object named by ref, or fails with the JSON path.
  GameObject* ResolveObject(const std::string& ref, const std::string& jsonPath) const;
  // The first component on `object` whose type is `type` or derives from it; fails when none.
  Component* ResolveComponent(GameObject& object, const TypeInfo& type, const std::string& ref,
                              const std::string& jsonPath) const;

 private:
  std::string file_;
  const std::string* text_ = nullptr;
  Scene* scene_ = nullptr;
  GameObject* root_ = nullptr;
  GameObject* current_ = nullptr;
  size_t objects_ = 0;
  struct Deferred {
    Scene* scene;
    GameObject* root;
    GameObject* current;
    std::function<void()> fn;
  };
  std::vector<Deferred> deferred_;
};

}  // namespace eng
