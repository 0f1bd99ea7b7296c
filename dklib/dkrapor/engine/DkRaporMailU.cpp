/*
 * Mails a prepared report as a PDF attachment. SendReportMail drives the steps: it asks for the
 * address in a modal form, has the preview form save the PDF under Temp, then takes the first way
 * that applies: the server hook, xdg-email, or a mail file opened through the shell. The PDF has
 * to be saved before that choice, because what is handed on is its path. SaveToEmlFile builds the
 * MIME message in memory with the header and Base64 helpers and writes it in one go.
 */
#include "dklib/dkrapor/engine/DkRaporMailU.h"

#include "dklib/core/general/DkGenelU.h"
#include "dklib/dkrapor/DkRaporU.h"
#include "dklib/dkrapor/MailSorU.h"
#include "dklib/dkrapor/engine/DizaynPreviewU.h"
#include "platform/rtl/ProgramFolder.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StdCtrls.h"
#include "platform/win/Shell.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>

namespace {

// A header text: as it stands when ASCII, else an RFC 2047 encoded word.
QByteArray DkMailHeaderText(const QString &AInput) {
  // No line break of a value may start a header line of its own.
  const QString AText = QString(AInput).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
  // One control character or one letter beyond ASCII sends the whole text to the encoded form; an
  // empty text passes through unchanged.
  bool Ascii = true;
  for (QChar C : AText)
    Ascii = Ascii && C.unicode() >= 32 && C.unicode() < 127;
  if (Ascii)
    return AText.toLatin1();
  // The letter "ş" is the bytes C5 9F in UTF-8, so it becomes "=?UTF-8?B?xZ8=?=".
  return "=?UTF-8?B?" + AText.toUtf8().toBase64() + "?=";
}

// Base64 in lines of 76 characters.
QByteArray DkMailBase64(const QByteArray &AData) {
  // 100 bytes give 136 characters, hence lines of 76 and 60. The last line ends in CR LF too, so a
  // boundary appended after it starts on a line of its own. Empty data gives no line.
  const QByteArray B = AData.toBase64();
  QByteArray R;
  for (qsizetype I = 0; I < B.size(); I += 76)
    R += B.mid(I, 76) + "\r\n";
  return R;
}

QByteArray DkMailContentType(const QString &AFile) {
  // Lower-casing makes "A.PDF" count as a PDF; an ending not named here goes out as plain bytes.
  const QString Ext = QFileInfo(AFile).suffix().toLower();
  if (Ext == QLatin1String("pdf"))
    return "application/pdf";
  if (Ext == QLatin1String("txt"))
    return "text/plain";
  return "application/octet-stream";
}

// Ends in a slash, so callers append a file name directly.
QString DkMailTempFolder() { return ProgramFolder() + QStringLiteral("Temp/"); }

} // namespace

TDkRaporMailHooks &DkRaporMailHooks() {
  // Built at the first call, so a unit may fill the hooks during its own static initialisation.
  static TDkRaporMailHooks H;
  return H;
}

QString DkRaporOutlookAddress(const QString &AAddress) {
  if (!AAddress.contains(QLatin1Char(';')))
    return QStringLiteral("smtp:") + AAddress;
  // "a; b" becomes "smtp:a;smtp:b". The blank after the separator must go, or it would stand
  // between the prefix and the address.
  QStringList Parts;
  for (const QString &P : AAddress.split(QLatin1Char(';')))
    Parts.append(QStringLiteral("smtp:") + P.trimmed());
  return Parts.join(QLatin1Char(';'));
}

bool SaveToEmlFile(const QString &fileName, const QString &destEMailAddress, const QString &theSubject,
                   const QString &theBody, const QStringList &aryAttachmentFilenames) {
  QStringList To;
  // "a; b,,c" gives the three recipients a, b and c; the header joins them with commas, the
  // separator of a mail's To line.
  for (const QString &A : destEMailAddress.split(QRegularExpression(QStringLiteral("[,;]")), Qt::SkipEmptyParts))
    if (!A.trimmed().isEmpty())
      To.append(A.trimmed());
  QByteArray M;
  M += "X-Unsent:1\r\n";
  M += "To: " + DkMailHeaderText(To.join(QStringLiteral(", "))) + "\r\n";
  M += "Subject: " + DkMailHeaderText(theSubject) + "\r\n";
  M += "Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toLatin1() + "\r\n";
  M += "MIME-Version: 1.0\r\n";
  // Base64 keeps the message ASCII with short lines whatever letters the body holds.
  const QByteArray Body = DkMailBase64(theBody.toUtf8());
  if (aryAttachmentFilenames.isEmpty()) {
    M += "Content-Type: text/html; charset=\"utf-8\"\r\nContent-Transfer-Encoding: base64\r\n\r\n" + Body;
  } else {
    // Hyphens and underscores are not in the Base64 alphabet, so the boundary cannot turn up
    // inside an encoded part.
    const QByteArray Boundary =
        "----=_DkMail_" + QByteArray::number(QRandomGenerator::global()->generate64(), 16);
    M += "Content-Type: multipart/mixed; boundary=\"" + Boundary + "\"\r\n\r\n";
    M += "This is a multi-part message in MIME format.\r\n\r\n";
    M += "--" + Boundary + "\r\nContent-Type: text/html; charset=\"utf-8\"\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
         Body + "\r\n";
    for (const QString &A : aryAttachmentFilenames) {
      // An attachment that cannot be read ends the call before the output is opened, so no half
      // message is left and an existing file keeps its content.
      QFile F(A);
      if (!F.open(QIODevice::ReadOnly))
        return false;
      const QByteArray Name = DkMailHeaderText(QFileInfo(A).fileName());
      M += "--" + Boundary + "\r\nContent-Type: " + DkMailContentType(A) + "; name=\"" + Name +
           "\"\r\nContent-Transfer-Encoding: base64\r\nContent-Disposition: attachment; filename=\"" + Name +
           "\"\r\n\r\n" + DkMailBase64(F.readAll()) + "\r\n";
    }
    // The two hyphens after the boundary mark the end of the last part.
    M += "--" + Boundary + "--\r\n";
  }
  QDir().mkpath(QFileInfo(fileName).absolutePath());
  QSaveFile Out(fileName);
  return Out.open(QIODevice::WriteOnly) && Out.write(M) == M.size() && Out.commit();
}

void SendReportMail(TDizaynPreviewF *AForm, TDkPreparedReport *AReport) {
  TDkRapor *R = AForm->FDkRaporComponent;
  // G is null whenever the form has no report component; the uses below depend on that check.
  TDkGenelCmp *G = R ? R->DkGenel.Get() : nullptr;
  // 1. The PDF in the program folder's Temp.
  const QString PdfName = AForm->PDFFileName.trimmed().isEmpty() ? QStringLiteral("mail.pdf") : AForm->PDFFileName;
  QDir().mkpath(DkMailTempFolder());
  const QString Pdf = DkMailTempFolder() + PdfName;
  // 2. The address.
  QString Address;
  if (R)
    R->DoGetMailAdress(Address);
  TMailSorF F(G);
  F.Edit1->SetText(Address);
  if (F.ShowModal() != mrOk)
    return;
  Address = F.Edit1->Text().trimmed();
  if (Address.isEmpty())
    return;
  // 3. The correction some mail clients need.
  if (F.ChkOutlook->Checked())
    Address = DkRaporOutlookAddress(Address);
  // 4. The PDF.
  AForm->SaveReportPdf(AReport, Pdf);
  // 5, 6. Server mode: the bulk mail component sends.
  if (R && G && R->SunucuSistemi && DkRaporMailHooks().ServerSend) {
    // Server mode goes before the form's alternative choice, which is not looked at here.
    DkRaporMailHooks().ServerSend(AForm, Address, Pdf);
    return;
  }
  // 7. The desktop's mail program composes the mail.
  if (F.ChkAlternatif->Checked()) {
    const int Rc = ShellExecuteAndWait(QStringLiteral("xdg-email"),
                                       QStringLiteral("--attach ") + ShellQuote(Pdf) + QLatin1Char(' ') + ShellQuote(Address));
    if (Rc != 0) {
      // Texts are translated through G when there is one and shown as they stand otherwise.
      auto T = [G](const QString &S) { return G ? G->_(S) : S; };
      const QString Text = T(QStringLiteral("Alternatif mail sistemi desteklenmemektedir.")) + QStringLiteral("\r\n") +
                           T(QStringLiteral("Alternatif mail sistemini kullanmadan tekrar deneyiniz."));
      if (G)
        G->MesajBilgi(Text, G->MesajTipi);
      else
        MessageBox(Text, QString(), MB_OK);
    }
    return;
  }
  // 8. The unsent mail file, opened in the default mail client.
  const QString Eml = DkMailTempFolder() + QStringLiteral("SendMail/mail") +
                      QDateTime::currentDateTime().toString(QStringLiteral("ddMMyyyyhhmmsszzz")) + QStringLiteral(".eml");
  // The milliseconds in the name keep mails made in quick succession apart. SaveToEmlFile creates
  // the SendMail folder, and the shell is called only once the file is complete.
  if (SaveToEmlFile(Eml, Address, QString(), QString(), {Pdf}))
    ShellExecuteEx(Eml, QString(), 0, QStringLiteral("open"));
}
