// The backup, restore and maintenance components of the core library show these forms.
// Every program linking the controls keeps this unit (see dklib/controls/CMakeLists.txt).
#include "dklib/controls/dbadmin/DKFBBakimFormU.h"
#include "dklib/controls/dbadmin/DKIBGeriYukleFormU.h"
#include "dklib/controls/dbadmin/DKIBOtoGeriYukleFormU.h"
#include "dklib/controls/dbadmin/DKIBOtoYedekFormU.h"
#include "dklib/controls/dbadmin/DKIBYedekFormU.h"
#include "dklib/core/dbadmin/DKFBUtilU.h"
#include "dklib/core/dbadmin/DKIBYedekU.h"

extern const bool gDkDBAdminFormHooks;
const bool gDkDBAdminFormHooks = [] {
  TDKIBYedekFormHooks &Y = DKIBYedekFormHooks();
  Y.Yedek = [](TDKIBYedek *AYedek) { TDKIBYedekF::Goster(AYedek); };
  Y.OtoYedek = [](TDKIBYedek *AYedek) { TDKIBOtoYedekF::Goster(AYedek); };
  Y.GeriYukle = [](TDKIBYedek *AYedek, const QList<TComponent *> &Databases) {
    TDKIBGeriYukleF::Goster(AYedek, Databases);
  };
  Y.OtoGeriYukle = [](TDKIBYedek *AYedek, const QString &KaynakDb, const QString &HedefDB) {
    TDKIBOtoGeriYukleF::Goster(AYedek, KaynakDb, HedefDB);
  };
  DKFBUtilFormHooks().DBBackupRestore = [](TDKFBUtil *AUtil, const QString &DatabasePath, const QString &LogFile,
                                           const QStringList &FileList, bool AAutoStart,
                                           const TDKFBUtil::TActionEvent &AActionEvent) {
    return TDKFBBakimF::Goster(AUtil, DatabasePath, LogFile, FileList, AAutoStart, AActionEvent);
  };
  return true;
}();
