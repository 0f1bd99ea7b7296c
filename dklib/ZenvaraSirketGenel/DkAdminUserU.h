#pragma once
// The hidden administrator settings store for support staff: named settings, each bound
// to a program variable, loaded from an enciphered file when the store is bound and edited
// in a list (TK_AdminUserStoreListF) that opens after the hot key Shift+Ctrl+Alt+A and the
// instance's access code. Several instances may live at once; one key press reaches them
// all, and every instance whose access code matches the code entered opens its list.
//
// The file holds one line "NAME=value" per saved setting (line breaks of a value as
// "^M"), the whole text enciphered with the line cipher. A file of the earlier INI form
// (section "DkAdminUser") is read as well and written in the enciphered form at the next
// save.
#include "dklib/core/general/DkAdminUserBase.h"

#include "platform/rtl/Classes.h"
#include "platform/vcl/Messages.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

// The window messages of a store's own message window.
constexpr UINT WM_ADMINUSER_KUR = 5120;   // installs the hot key (once)
constexpr UINT WM_ADMINUSER_TUS = 5121;   // the hot key was pressed
constexpr UINT WM_ADMINUSER_MASKE = 5122; // masks the access-code prompt's entry

// One setting and the variable it is bound to.
class TDkStoreCollectionItem : public TObject {
public:
  TDkStoreCollectionItem() = default;
  QString ClassName() const override { return QStringLiteral("TDkStoreCollectionItem"); }

  const QString &Name() const { return FName; }
  const QString &Aciklama() const { return FAciklama; }
  void SetAciklama(const QString &AValue) { FAciklama = AValue; }
  bool IniSave() const { return FIniSave; }
  void SetIniSave(bool AValue) { FIniSave = AValue; }
  DkAdminUser::TauVarType VarType() const { return FVarType; }
  void SetVarType(DkAdminUser::TauVarType AValue) { FVarType = AValue; }
  void *PVar() const { return FPVar; }
  void SetPVar(void *AValue) { FPVar = AValue; }

  // The bound variable as a value of the item's type (invalid when no variable is bound).
  QVariant GetValue() const;
  // Converts AValue to the item's type and writes the variable (nothing without one; a
  // text that is no number leaves a number as it is).
  void SetValue(const QVariant &AValue);
  // The value as the file and the list write it ("True"/"False" for a Boolean).
  static QString ValueText(const QVariant &AValue, DkAdminUser::TauVarType AType);
  // "<.....>" for an empty name, else the name.
  QString GetDisplayName() const;

private:
  friend class TDkStoreCollection;
  QString FName;
  QString FAciklama;
  bool FIniSave = true;
  DkAdminUser::TauVarType FVarType = DkAdminUser::auVtBoolean;
  void *FPVar = nullptr;
};

// The settings of a store, names unique (letter case ignored).
class TDkStoreCollection {
public:
  int Count() const { return static_cast<int>(FItems.size()); }
  TDkStoreCollectionItem *Items(int AIndex) const { return FItems.at(AIndex).get(); }
  bool DoesNameExist(const QString &AName) const { return FindItem(AName) != nullptr; }
  // The last item whose name equals AItemName (letter case ignored), or nullptr.
  TDkStoreCollectionItem *FindItem(const QString &AItemName) const;
  TDkStoreCollectionItem *Add();
  TDkStoreCollectionItem *Insert(int AIndex);
  // Sets the item's name trimmed and upper-cased; a name another item has raises
  // '"<name>" adında item mevcuttur.'.
  void SetItemName(TDkStoreCollectionItem *AItem, const QString &AName);
  // Copies the items of another collection (the variables are shared).
  void Assign(const TDkStoreCollection &ASource);
  void Clear() { FItems.clear(); }

private:
  std::vector<std::unique_ptr<TDkStoreCollectionItem>> FItems;
};

class TDkAdminUser : public TDkAdminUserBase, public TMessageReceiver {
public:
  // The item, its current value and the new one (which the handler may change).
  using TStoreChangeValue =
      std::function<void(TDkStoreCollectionItem *AStoreItem, const QVariant &AOldValue, QVariant &ANewValue)>;

  explicit TDkAdminUser(TComponent *AOwner = nullptr);
  ~TDkAdminUser() override;
  QString ClassName() const override { return QStringLiteral("TDkAdminUser"); }

  QString FileName() const override { return FFileName; }
  // A name other than the current one is stored and the store loaded from it.
  void SetFileName(const QString &Value) override;
  // The access code of this instance (the installation's code at creation).
  QString ShortCutPass() const { return FShortCutPass; }
  void SetShortCutPass(const QString &AValue) { FShortCutPass = AValue; }
  static QString ShortCut() { return QStringLiteral("Shift+Ctrl+Alt+A"); }
  TStoreChangeValue OnStoreChangeValue;
  TNotifyEvent OnLogin; // before the first showing of the list

  TDkStoreCollection &DkStore() { return FStore; }
  void SetDkStore(const TDkStoreCollection &AValue) { FStore.Assign(AValue); }

  TDkStoreCollectionItem *Add(const QString &AName, const QString &AAciklama, bool AIniSave,
                              DkAdminUser::TauVarType AVarType, void *AVar) override;
  // Reads the file and loads every item.
  void LoadStore();
  // Writes the saved items to the file (whole or not at all).
  void SaveStore();
  // Deletes the file (the variables keep their values).
  void Sifirla();
  bool Sifirlandi() const { return FSifirlandi; }

  // The access code the installation gives the stores: AdminAyarErisim of section
  // "Kurulum" in Settings/Kurulum.ini of the program folder ("" when none).
  static QString KurulumErisimKodu();

private:
  void DosyaOku();
  void OgeYukle(TDkStoreCollectionItem *AItem);
  void ListeGoster();
  void TusBasildi();
  static void KisayolFiltresi(TWMKey &Msg, bool &Handled);

  QString FFileName;
  QString FShortCutPass;
  TDkStoreCollection FStore;
  std::unique_ptr<TStringList> FLines;
  bool FKuruldu = false;
  bool FGosterildi = false;
  bool FSifirlandi = false;
};
