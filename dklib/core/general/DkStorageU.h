#pragma once
// The INI value store: a designed list of named values mirrored to the section
// "DkStored" of one INI file. Forms give the names and default values, read and
// write them by name and call SaveValues when a setting changes; nothing is saved
// on its own. Other sections of the file are left untouched.
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/Variants.h"
#include "platform/vcl/Component.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

class TDkStorage;
class TStoredValues;

// One named value. With Encode set, Value holds the encoded form (in memory and in
// the file; see EncodeValue).
class TStoredValue : public TObject {
public:
  explicit TStoredValue(TStoredValues *ACollection = nullptr);
  QString ClassName() const override { return QStringLiteral("TStoredValue"); }

  QString Name;
  QString Value;
  bool Encode = false;

  TStoredValues *Collection() const { return FCollection; }
  // Position in the collection (-1 when in none).
  int Index() const;
  // The name, or "Item <index>" when the name is empty.
  QString DisplayName() const;

  // The store's inversion: every UTF-16 code unit c becomes 65535 - c (its own inverse).
  static QString EnDeCrypt(const QString &Value);
  // The encoded form of a value: its inversion, except for the code units whose inversion
  // the file cannot keep (a lone surrogate, a line break, a blank at either end; and a
  // lone surrogate of the value itself). Such a unit u is written as U+203B followed by
  // (65535 - u) + 0x1000: no inversion of a text holds U+203B there, as it inverts to the
  // second half of a surrogate pair with no first half before it.
  static QString EncodeValue(const QString &Value);
  // The value of an encoded form; an inversion written without the two-unit forms reads
  // back as its inversion.
  static QString DecodeValue(const QString &Stored);

private:
  friend class TStoredValues;
  TStoredValues *FCollection = nullptr;
};

// The owned collection of a storage's values.
class TStoredValues : public TObject {
public:
  explicit TStoredValues(TDkStorage *AOwner = nullptr) : FOwner(AOwner) {}
  ~TStoredValues() override;
  QString ClassName() const override { return QStringLiteral("TStoredValues"); }

  TDkStorage *Owner() const { return FOwner; }
  int Count() const { return static_cast<int>(FItems.size()); }
  TStoredValue *Items(int AIndex) const; // EListError when out of range
  TStoredValue *operator[](int AIndex) const { return Items(AIndex); }
  TStoredValue *Add();
  TStoredValue *Insert(int AIndex);
  void Delete(int AIndex);
  void Clear();
  // Index of the first item with the name (case-blind in the Turkish locale's way, the
  // dotted and dotless I counting as one letter), or -1. Looked up in an index of the
  // names that the lookup keeps current (one thread at a time, as the store's forms).
  int IndexOf(const QString &AName) const;

private:
  // Brings the index up to the items: the ones added at the end since are put in; when
  // an item's name was changed since, it is made again.
  void UpdateIndex() const;
  void DropIndex();

  TDkStorage *FOwner;
  std::vector<std::unique_ptr<TStoredValue>> FItems;
  // The index: each name folded as Classes::ListSameText compares names, to the position
  // of the first item of that name; and the name of each item it holds, by position.
  // Items are named through their public field, so a lookup compares each item's name
  // with the one indexed: the same text buffer means the same name (the copy kept here
  // shares the buffer, and a shared text is copied before it is changed).
  mutable QHash<QString, int> FIndex;
  mutable std::vector<QString> FIndexedNames;
};

class TDkStorage : public TComponent {
public:
  explicit TDkStorage(TComponent *AOwner = nullptr);
  ~TDkStorage() override;
  QString ClassName() const override { return QStringLiteral("TDkStorage"); }

  // When false the file is neither read nor written. Changing it restores the values.
  bool Active() const { return FActive; }
  void SetActive(bool AValue);
  // The INI file. Changing it restores the values from the new file (keys the file
  // lacks keep their current values).
  const QString &FileName() const { return FFileName; }
  void SetFileName(const QString &AValue);
  TStoredValues *StoredValues() const { return FStoredValues.get(); }

  // The value by name (decoded when the item is encoded); "" for an unknown name.
  QVariant GetStoredValue(const QString &Name) const;
  QVariant StoredValue1(const QString &Name) const { return GetStoredValue(Name); }
  // Stores a value by name (encoded when the item is); an unknown name appends a new
  // item. Does not save.
  void SetStoredValue(const QString &Name, const QVariant &Value);

  // (Re)opens the file and reads every item's value from it.
  void RestoreValues();
  // (Re)opens the file, writes every item's value and writes the file to disk; a file
  // that cannot be written raises the INI file's error.
  void SaveValues();

  static QString SectionName() { return QStringLiteral("DkStored"); }

protected:
  void Loaded() override;

private:
  void OpenIniFile();

  bool FActive = true;
  QString FFileName;
  std::unique_ptr<TStoredValues> FStoredValues;
  std::unique_ptr<TMemIniFile> FIniFile;
};
