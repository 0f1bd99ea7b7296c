/*
 * Opens the bulk mail form for a host program and hands it what it needs. Execute checks that the
 * library file is there, builds the form on the stack, binds the library, passes the host's
 * objects on and runs the form until it is closed. The clock and the wait are replaceable static
 * functions shared by all mailers.
 */
#include "dklib/dkmailer/DkMailer.h"

#include "dklib/core/general/DkGenelU.h"
#include "dklib/dkmailer/DkMailDLLU.h"
#include "dklib/dkmailer/MailFormU.h"

#include "platform/rtl/ProgramFolder.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

std::function<std::int64_t()> TDkMailer::Saat = [] { return QDateTime::currentMSecsSinceEpoch(); };
std::function<void(unsigned)> TDkMailer::Bekle = [](unsigned AMs) { TDkGenelCmp::DkDelay(AMs); };

namespace {

// The library beside the program, else the build's program folder.
QString MailKutuphaneKlasoru() {
  // applicationDirPath needs an application object, and a mailer may be built before there is one.
  if (QCoreApplication::instance()) {
    const QString Yan = QCoreApplication::applicationDirPath();
    if (QFileInfo::exists(QDir(Yan).filePath(TMailDLL::DllFileName())))
      return Yan;
  }
#ifdef DK_MAIL_DIR
  return QStringLiteral(DK_MAIL_DIR);
#else
  return QCoreApplication::applicationDirPath();
#endif
}

} // namespace

// The folder is looked up once, here; a host may change KutuphaneDizini up to the call of Execute.
TDkMailer::TDkMailer(TComponent *AOwner) : TComponent(AOwner), KutuphaneDizini(MailKutuphaneKlasoru()) {}

QString TDkMailer::ProgramDizini() { return ProgramFolder(); }

QString TDkMailer::TempDizini() {
  // Relies on the trailing "/" of ProgramDizini.
  const QString D = ProgramDizini() + QStringLiteral("TEMP/");
  QDir().mkpath(D);
  return D;
}

void TDkMailer::Execute(TDkLangComboBox *Combo, TDataSet *DataSet, const QString &EMailFieldName, int, bool SrkMail) {
  // 1. Without the mail library nothing opens.
  if (!QFileInfo(QDir(KutuphaneDizini).filePath(TMailDLL::DllFileName())).isFile()) {
    const QString M = QStringLiteral("\"") + TMailDLL::DllFileName() + QStringLiteral("\" ") +
                      (DkGenel ? DkGenel->_(QStringLiteral("Bulunamadı")) : QStringLiteral("Bulunamadı"));
    // Without DkGenel the call ends with no message.
    if (DkGenel)
      DkGenel->MesajBilgi(M, DkGenel->MesajTipi);
    return;
  }
  // 3.
  TMailFormF F;
  // RegisterDLL reads the folder, so it has to be set first. Only the file's presence was tested
  // above; if binding fails, the form still opens, with DLLHandle 0.
  F.MailDLL->DllFilePath = KutuphaneDizini;
  F.MailDLL->OnStatus = [&F](const QString &S) { F.StatusBar1->SetSimpleText(S); };
  F.MailDLL->RegisterDLL();
  if (DkGenel)
    DkGenel->ControlDilYukle(&F);
  F.Mailer = this;
  F.DkGenel = DkGenel;
  F.DkZSG = DkZSG;
  F.FieldCombo = Combo;
  // Borrowed like the other pointers: Combo and DataSet must live until ShowModal returns.
  F.Ds = DataSet;
  F.EMailField = EMailFieldName;
  F.StorageFileName = StorageFileName;
  // 4.
  if (SrkMail)
    F.SirketMailAyarla();
  else
    F.PanelAdres->hide();
  // 5.
  F.ShowModal();
}
