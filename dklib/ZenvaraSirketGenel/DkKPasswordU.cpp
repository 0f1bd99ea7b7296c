#include "dklib/ZenvaraSirketGenel/DkKPasswordU.h"

#include "dklib/core/dbadmin/DkDBUpdateU.h"
#include "dklib/core/general/DkGenelU.h"
#include "platform/db/ADConnection.h"
#include "platform/rtl/Exceptions.h"

namespace {

// The value of a NAME=VALUE connection parameter (name compared case-blind).
QString ParamValue(const TADConnection *AConnection, const QString &AName) {
  const TStringList *P = AConnection->Params();
  for (int I = 0; I < P->Count(); ++I) {
    const QString L = P->Get(I);
    const int Eq = int(L.indexOf(QLatin1Char('=')));
    if (Eq > 0 && L.left(Eq).trimmed().compare(AName, Qt::CaseInsensitive) == 0)
      return L.mid(Eq + 1);
  }
  return QString();
}

} // namespace

TDkKPassword::TDkKPassword(TComponent *AOwner) : TComponent(AOwner) {}

TDkKPassword::~TDkKPassword() { Destroying(); }

void TDkKPassword::SetDkGenel(TDkGenelCmp *AValue) { FDkGenel = AValue; }

int TDkKPassword::Execute(bool) {
  ++ExecuteCount;
  return 2;
}

void TDkKPassword::SendMessage(const QString &) {}

void TDkKPassword::CloseDelayed() {}

QString TDkKPassword::AyarDizini() const {
  QString R = IniFilePath.trimmed().isEmpty() ? (FDkGenel ? FDkGenel->DataDizini() : QString()) : IniFilePath;
  if (!R.isEmpty() && !R.endsWith(QLatin1Char('/')) && !R.endsWith(QLatin1Char('\\')))
    R += QLatin1Char('/');
  return R;
}

void TDkKPassword::SetDkGenelSkt(TADConnection *Connection, const TDkLoginData &LoginData,
                                 const QString &ADefaultResourceID) {
  if (!FDkGenel || !Connection)
    throw Exception(QStringLiteral("TDkKPassword: no general component or connection"));
  DefaultResourceID = ADefaultResourceID;
  const QString DbUser = ParamValue(Connection, QStringLiteral("User_Name"));
  const QString DbPassword = ParamValue(Connection, QStringLiteral("Password"));
  FDkGenel->DBUserName = DbUser;
  FDkGenel->DBPassword = DbPassword;
  FDkGenel->LoginUserName = LoginData.UserName;
  FDkGenel->LoginUserPass = LoginData.Password;
  FDkGenel->ServerDate = FDkGenel->GetServerDate(Connection);
  FDkGenel->Yetkili = LoginData.UserName == DbUser && LoginData.Password == DbPassword;
}

void TDkKPassword::ExecuteUpdate(TADConnection *Database, const TJvMultiStringHolder *StrHolder,
                                 const QString &BlockName) {
  if (!FDkGenel)
    throw Exception(QStringLiteral("TDkKPassword: no general component"));
  DkDBUpdate::TDkDBUpdateSettings S;
  S.DkGenel = FDkGenel;
  S.YeniGenSistemi = YeniGenSistemi;
  S.AyarDizini = AyarDizini();
  TJvMultiStringHolder Empty;
  DkDBUpdate::ExecuteUpdate(Database, StrHolder ? *StrHolder : Empty, BlockName, S);
}

bool TDkKPassword::ExecuteUpdateYetkili(TADConnection *Database, const TJvMultiStringHolder *StrHolder,
                                        const QString &BlockName) {
  if (!FDkGenel || !FDkGenel->Yetkili)
    return false;
  ExecuteUpdate(Database, StrHolder, BlockName);
  return true;
}
