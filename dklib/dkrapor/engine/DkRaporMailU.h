#pragma once
// Mailing a band report: the address asked in TMailSorF, the report saved as a PDF in the
// program folder's "Temp", then sent in server mode through the bulk mail hook, composed in
// the desktop's mail program ("Alternatif Gönderim Sistemi Kullan": xdg-email --attach, the
// stand-in of the simple mail interface), or written as an unsent mail file
// (Temp/SendMail/mail<ddmmyyyyhhnnsszzz>.eml, "X-Unsent:1") that the shell opens in the
// default mail client.
#include <QString>
#include <QStringList>
#include <functional>

class TDizaynPreviewF;
class TDkPreparedReport;

struct TDkRaporMailHooks {
  // Server mode (the report component's SunucuSistemi): the bulk mail component sends the
  // PDF to the address. Filled by the bulk mail unit; nothing sets SunucuSistemi yet.
  std::function<void(TDizaynPreviewF *AForm, const QString &AAddress, const QString &APdfFile)> ServerSend;
};
TDkRaporMailHooks &DkRaporMailHooks();

void SendReportMail(TDizaynPreviewF *AForm, TDkPreparedReport *AReport);

// The address with the "smtp:" correction: each ";"-separated address trimmed and prefixed.
QString DkRaporOutlookAddress(const QString &AAddress);

// An Internet mail message (RFC 5322, MIME) marked unsent for the mail client: recipients
// separated by "," or ";", "multipart/mixed" with the files attached, "text/html" without
// any. Written whole; false when the file cannot be written or an attachment read.
bool SaveToEmlFile(const QString &fileName, const QString &destEMailAddress, const QString &theSubject,
                   const QString &theBody, const QStringList &aryAttachmentFilenames);
