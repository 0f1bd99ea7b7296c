#pragma once
// TDkAraclar: the tools menu. Fixed items preset by the host (their program path and
// shortcut may be changed by the user) and user items that each start a program file are
// kept in two record files and built under a menu item; MenuDuzenle opens the editor.
//
// Record file (both files; fixed-size records of 380 bytes, no header; texts are short
// strings in Windows-1254, a length byte and up to the field's characters; integers
// little-endian): Caption at 0 (101), Hint at 101 (101), padding (2), ImageIndex at 204
// (4), ShortCut at 208 (21), FileName at 229 (151).
#include "platform/ui/Menus.h"

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

class TDKFormHeader;
class TDkGenelCmp;
class TImageList;

struct TAraclarItem {
  QString Caption;
  QString Hint;
  int ImageIndex = -1;
  QString ShortCut; // shortcut text, such as "Ctrl+F10"
  QString FileName;
  // Caption, or "Item <index>" when it is empty.
  QString DisplayName(int AIndex) const;
};

class TAraclarItems {
public:
  TAraclarItem &Add();
  TAraclarItem &Insert(int AIndex);
  void Delete(int AIndex);
  void Clear();
  int Count() const { return int(FItems.size()); }
  TAraclarItem &GetItem(int AIndex) { return FItems.at(size_t(AIndex)); }
  const TAraclarItem &GetItem(int AIndex) const { return FItems.at(size_t(AIndex)); }

private:
  std::vector<TAraclarItem> FItems;
};

// A menu item built for a tool; ItemNo is its index in its list.
class TAraclarMenuItem : public TMenuItem {
  Q_OBJECT
public:
  explicit TAraclarMenuItem(TComponent *AOwner = nullptr) : TMenuItem(AOwner) {}
  QString ClassName() const override { return QStringLiteral("TAraclarMenuItem"); }
  int ItemNo = 0;
};

class TDkAraclar : public TComponent {
public:
  static constexpr int RecordSize = 380;

  explicit TDkAraclar(TComponent *AOwner = nullptr);
  ~TDkAraclar() override;
  QString ClassName() const override { return QStringLiteral("TDkAraclar"); }

  QString SbtFileName;
  QString TnmFileName;
  TAraclarItems Sabitler;
  TAraclarItems Tanimlar;
  int DefaultItemIndex = -1;
  TNotifyEvent OnSbtClick;
  TNotifyEvent OnTnmClick;
  TDkGenelCmp *DkGenel = nullptr;

  TMenuItem *MenuItem() const { return FMenuItem; }
  void SetMenuItem(TMenuItem *AValue) { FMenuItem = AValue; }
  TImageList *ImageList() const { return FImageList; }
  void SetImageList(TImageList *AValue) { FImageList = AValue; }

  // Rebuilds the menu (the files are read first).
  void AraclarYukle();
  // The editor, modal; then both files are written and the menu rebuilt.
  void MenuDuzenle(TDKFormHeader *Header = nullptr);
  void AraclarDosyaYukle();
  void AraclarDosyaKaydet();

  // One record and back (texts cut to their fields).
  static QByteArray KayitYaz(const TAraclarItem &AItem);
  static TAraclarItem KayitOku(const QByteArray &ARecord);

private:
  QString Tr(const QString &AText) const;
  TComponentRef<TMenuItem> FMenuItem{this};
  TComponentRef<TImageList> FImageList{this};
  QList<QPointer<TMenuItem>> FCreated;
  QList<int> FEklenenResimler; // indexes of the icons the last build added
};
