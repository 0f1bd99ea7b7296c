#pragma once
// A typed key/value cache with a JSON file form, and the program's shared cache.
//
// File form: UTF-8 with a byte-order mark, one JSON object without indentation and
// with non-ASCII characters as they are. Every "." in a key opens a nested object
// (db.host and db.port are written as one member db holding host and port); reading
// turns nested objects back into dotted keys. Booleans, numbers and strings are kept;
// null values and arrays are skipped when read.
#include "platform/rtl/Variants.h"

#include <QHash>
#include <QString>
#include <memory>
#include <utility>

template <class TKey, class TValue> class ICache {
public:
  virtual ~ICache() = default;

  virtual TValue Get(const TKey &AKey, const TValue &ADefault = TValue()) const = 0;
  // Adds or replaces; returns the cache itself.
  virtual ICache &Add(const TKey &AKey, const TValue &AValue) = 0;
  virtual ICache &Remove(const TKey &AKey) = 0;
  // The pair, removed from the cache (the value is empty when the key was missing).
  virtual std::pair<TKey, TValue> ExtractPair(const TKey &AKey) = 0;
  virtual bool TryGetValue(const TKey &AKey, TValue &AValue) const = 0;
  // True when the key was absent and the value was added; an existing value stays.
  virtual bool TryAdd(const TKey &AKey, const TValue &AValue) = 0;
  virtual bool ContainsKey(const TKey &AKey) const = 0;
  virtual bool ContainsValue(const TValue &AValue) const = 0;
  virtual void Clear() = 0;
  virtual int Count() const = 0;

  // APath empty: the entries are the whole file; else they sit at the dotted path
  // APath inside the file's object, the rest of the file kept.
  virtual void SaveFile(const QString &AFileName, const QString &APath) = 0;
  virtual void SaveFile() = 0;
  // Adds (and replaces) the entries found at APath of the file; nothing when the file
  // is missing, unreadable or not JSON.
  virtual void LoadFile(const QString &AFileName, const QString &APath) = 0;
  virtual void LoadFile() = 0;

  virtual QString ConfigFile() const = 0;
  virtual void SetConfigFile(const QString &AValue) = 0;
  virtual QString PathName() const = 0;
  virtual void SetPathName(const QString &AValue) = 0;
};

// The dictionary and the file settings; the file form is left to descendants.
template <class TKey, class TValue> class TCacheBase : public ICache<TKey, TValue> {
public:
  explicit TCacheBase(bool ASave = false) : FAutoSave(ASave) {}

  TValue Get(const TKey &AKey, const TValue &ADefault = TValue()) const override {
    auto It = FDic.constFind(AKey);
    return It == FDic.constEnd() ? ADefault : It.value();
  }
  TCacheBase &Add(const TKey &AKey, const TValue &AValue) override {
    FDic.insert(AKey, AValue);
    return *this;
  }
  TCacheBase &Remove(const TKey &AKey) override {
    FDic.remove(AKey);
    return *this;
  }
  std::pair<TKey, TValue> ExtractPair(const TKey &AKey) override {
    return {AKey, FDic.take(AKey)};
  }
  bool TryGetValue(const TKey &AKey, TValue &AValue) const override {
    auto It = FDic.constFind(AKey);
    if (It == FDic.constEnd())
      return false;
    AValue = It.value();
    return true;
  }
  bool TryAdd(const TKey &AKey, const TValue &AValue) override {
    if (FDic.contains(AKey))
      return false;
    FDic.insert(AKey, AValue);
    return true;
  }
  bool ContainsKey(const TKey &AKey) const override { return FDic.contains(AKey); }
  bool ContainsValue(const TValue &AValue) const override {
    for (auto It = FDic.constBegin(); It != FDic.constEnd(); ++It)
      if (It.value() == AValue)
        return true;
    return false;
  }
  void Clear() override { FDic.clear(); }
  int Count() const override { return int(FDic.size()); }

  using ICache<TKey, TValue>::SaveFile;
  using ICache<TKey, TValue>::LoadFile;
  void SaveFile() override { SaveFile(FFileName, FPathName); }
  void LoadFile() override { LoadFile(FFileName, FPathName); }

  QString ConfigFile() const override { return FFileName; }
  void SetConfigFile(const QString &AValue) override { FFileName = AValue; }
  QString PathName() const override { return FPathName; }
  void SetPathName(const QString &AValue) override { FPathName = AValue; }
  bool AutoSave() const { return FAutoSave; }

protected:
  QHash<TKey, TValue> FDic;
  QString FFileName;
  QString FPathName;
  bool FAutoSave = false;
};

// The cache of variants in the JSON file form.
class TCacheVariant : public TCacheBase<QString, Variant> {
public:
  // ASave: save to ConfigFile when destroyed. ConfigFile starts as the program folder
  // + the program's file name + ".json".
  explicit TCacheVariant(bool ASave = false);
  ~TCacheVariant() override;

  // A new cache without auto-save.
  static std::shared_ptr<TCacheVariant> New();

  using TCacheBase<QString, Variant>::SaveFile;
  using TCacheBase<QString, Variant>::LoadFile;
  void SaveFile(const QString &AFileName, const QString &APath) override;
  void LoadFile(const QString &AFileName, const QString &APath) override;
};

using TVariantCache = ICache<QString, Variant>;

// The shared cache: created on first request with auto-save on; saved to its file and
// released when the program ends.
std::shared_ptr<TVariantCache> DefaultCache();
// Saves and releases the shared cache now (the program's end does this by itself).
void ReleaseDefaultCache();
