#include "dklib/ZenvaraSirketGenel/DkAdminUserU.h"

#include "platform/rtl/IniFiles.h"

#include <QDir>
#include <QFileInfo>

using namespace DkAdminUser;

const QString TDkAdminUser::Section = QStringLiteral("DkAdminUser");

// ---------------------------------------------------------------------------------------
// TDkAdminUserItem

TDkAdminUserItem::TDkAdminUserItem(const QString &AName, const QString &AAciklama, void *AVar,
                                   TDkAdminUserVarType AVarType, bool AIniSave)
    : FName(AName), FAciklama(AAciklama), FVar(AVar), FVarType(AVarType), FIniSave(AIniSave) {}

QString TDkAdminUserItem::Value() const {
  if (!FVar)
    return QString();
  switch (FVarType) {
  case auVtBoolean:
    return *static_cast<bool *>(FVar) ? QStringLiteral("1") : QStringLiteral("0");
  case auVtInteger:
    return QString::number(*static_cast<int *>(FVar));
  case auVtString:
    return *static_cast<QString *>(FVar);
  case auVtFloat:
    return QString::number(*static_cast<double *>(FVar), 'g', 15);
  }
  return QString();
}

void TDkAdminUserItem::SetValue(const QString &AValue) {
  if (!FVar)
    return;
  const QString V = AValue.trimmed();
  bool Ok = false;
  switch (FVarType) {
  case auVtBoolean:
    if (V.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0)
      *static_cast<bool *>(FVar) = true;
    else if (V.compare(QStringLiteral("false"), Qt::CaseInsensitive) == 0)
      *static_cast<bool *>(FVar) = false;
    else if (const int N = V.toInt(&Ok); Ok)
      *static_cast<bool *>(FVar) = N != 0;
    break;
  case auVtInteger:
    if (const int N = V.toInt(&Ok); Ok)
      *static_cast<int *>(FVar) = N;
    break;
  case auVtString:
    *static_cast<QString *>(FVar) = AValue;
    break;
  case auVtFloat: {
    QString D = V;
    D.replace(',', '.');
    if (const double N = D.toDouble(&Ok); Ok)
      *static_cast<double *>(FVar) = N;
    break;
  }
  }
}

// ---------------------------------------------------------------------------------------
// TDkAdminUser

TDkAdminUser::TDkAdminUser(TComponent *AOwner) : TDkAdminUserBase(AOwner) {}

TDkAdminUser::~TDkAdminUser() = default;

void TDkAdminUser::SetFileName(const QString &Value) {
  if (Value == FFileName)
    return;
  FFileName = Value;
  Load();
}

void TDkAdminUser::Load() {
  FIni.reset();
  if (FFileName.isEmpty())
    return;
  FIni = std::make_unique<TMemIniFile>(FFileName, TEncoding::UTF8);
  for (const auto &Item : FItems)
    if (FIni->ValueExists(Section, Item->Name()))
      Item->SetValue(FIni->ReadString(Section, Item->Name(), Item->Value()));
}

TDkAdminUserItem *TDkAdminUser::Find(const QString &AName) const {
  for (const auto &Item : FItems)
    if (SameComponentName(Item->Name(), AName))
      return Item.get();
  return nullptr;
}

TDkAdminUserItem *TDkAdminUser::Add(const QString &AName, const QString &AAciklama, void *AVar,
                                    TDkAdminUserVarType AVarType, bool AIniSave) {
  if (Find(AName))
    return nullptr;
  FItems.push_back(std::make_unique<TDkAdminUserItem>(AName, AAciklama, AVar, AVarType, AIniSave));
  TDkAdminUserItem *Item = FItems.back().get();
  if (FIni && FIni->ValueExists(Section, AName))
    Item->SetValue(FIni->ReadString(Section, AName, Item->Value()));
  return Item;
}

void TDkAdminUser::Save() {
  if (FFileName.isEmpty())
    return;
  if (!FIni)
    FIni = std::make_unique<TMemIniFile>(FFileName, TEncoding::UTF8);
  for (const auto &Item : FItems)
    if (Item->IniSave())
      FIni->WriteString(Section, Item->Name(), Item->Value());
  QDir().mkpath(QFileInfo(FFileName).absolutePath());
  FIni->UpdateFile();
}
