// Data assets: named, shared, process-lifetime configuration objects, and the library
// that loads and owns them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Object.h"

namespace eng {

class DataAsset : public Object {
 public:
  // Runs once when the asset is loaded (after every asset of the load has its fields).
  virtual void OnEnable() {}
  virtual void OnDisable() {}
};

// Owns every data asset of the process. Assets are found by name.
class AssetLibrary {
 public:
  // Adds an asset (tests and code-made assets). The asset is not enabled by this call.
  static DataAsset* Add(std::unique_ptr<DataAsset> asset);
  template <class T>
  static T* Create(const std::string& name) {
    auto a = std::make_unique<T>();
    a->SetName(name);
    T* raw = a.get();
    Add(std::move(a));
    return raw;
  }
  // The asset with that name, or null.
  static DataAsset* Find(const std::string& name);
  template <class T>
  static T* Find(const std::string& name) {
    return dynamic_cast<T*>(Find(name));
  }
  // Loads every *.json file of the folder (sorted by name): creates all assets, reads
  // their fields (references between assets resolve by name), then enables them.
  // Throws DataError.
  static void LoadFolder(const std::string& folder);
  // Loads one file the same way.
  static void LoadFile(const std::string& file);
  // Loads JSON text as if it came from `file` (tests).
  static void LoadText(const std::string& text, const std::string& file);
  static const std::vector<std::unique_ptr<DataAsset>>& All();
  static void ResetForTests();
};

}  // namespace eng
