// Mail and SMS: the SMTP mail, one SMS through the SMS sender program, the queue row of
// the control-panel server, and the checks and clean-ups every mail or SMS path uses.
#include "dklib/core/general/DkGenelU.h"

#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/general/DkGenelMailSMS.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/util/UtilsU.h"
#include "platform/db/DataSet.h"
#include "platform/db/Fields.h"
#include "platform/net/SmtpClient.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ProgramEnd.h"
#include "platform/win/Shell.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QThread>

#include <algorithm>

namespace {

// The answer of CepTelKontrol for a number it cannot use. OtomatikSMSGonder recognises it by its
// "?", which no formatted number contains.
const QString CBilinmeyenNumara = QStringLiteral("????????????");

// Control characters (line breaks, tabs and the rest of the C0 and C1 sets).
bool KontrolKarakteriVar(const QString &A) {
  return std::any_of(A.begin(), A.end(), [](QChar C) { return C.category() == QChar::Other_Control; });
}

// Each control character becomes one blank, so the text keeps its length.
QString KontrolKarakterleriBosluk(QString A) {
  for (QChar &C : A)
    if (C.category() == QChar::Other_Control)
      C = QLatin1Char(' ');
  return A;
}

} // namespace

// --- Mobile numbers and texts -------------------------------------------------------------

QString TDkGenelCmp::CepTelKontrol(const QString &CepTel) const {
  if (CepTel.trimmed().isEmpty())
    return CBilinmeyenNumara;
  QString D = TUtils::StrRemoveNonNumber(CepTel);
  // Outside the Turkish interface no pattern is demanded: any digits at all are accepted and
  // returned without dashes.
  if (!TurkceAraYuz())
    return D.isEmpty() ? CBilinmeyenNumara : D;
  // A mobile number written without its leading 0 gets one: "5001112233" becomes "05001112233",
  // which the next test turns into "90-500-1112233".
  if (D.size() > 5 && D.startsWith(QLatin1Char('5')))
    D.prepend(QLatin1Char('0'));
  if (D.size() == 11 && D.startsWith(QLatin1String("05")))
    return QStringLiteral("9") + D.left(1) + QLatin1Char('-') + D.mid(1, 3) + QLatin1Char('-') + D.mid(4);
  // The form with the country code ends in the same result: "905001112233" also gives
  // "90-500-1112233". Any other length or beginning, such as "02121112233", falls through to the
  // unknown number.
  if (D.size() == 12 && D.startsWith(QLatin1String("905")))
    return D.left(2) + QLatin1Char('-') + D.mid(2, 3) + QLatin1Char('-') + D.mid(5);
  return CBilinmeyenNumara;
}

// Expects a number without its country code, since aUlkeKodu is always put in front. One leading 0
// is dropped: "0500 111 22 33" with "90" gives "905001112233". The length is not checked, and a
// blank number comes back as it was.
QString TDkGenelCmp::CepTelKontrolInt(const QString &aCepTel, const QString &aUlkeKodu) {
  if (aCepTel.trimmed().isEmpty())
    return aCepTel;
  QString D = TUtils::StrRemoveNonNumber(aCepTel);
  if (D.startsWith(QLatin1Char('0')))
    D.remove(0, 1);
  return aUlkeKodu + D;
}

// Makes a text fit for the SMS request: Turkish letters become their plain Latin ones, and tabs,
// quotes and angle brackets become blanks. Other control characters stay, which is why
// OtomatikSMSGonder tests for them after this call.
QString TDkGenelCmp::CepTelHarfDuzelt(const QString &AStr) {
  if (AStr.isEmpty())
    return AStr;
  QString R = AStr;
  for (QChar &C : R) {
    switch (C.unicode()) {
    case '\t': case '"': case '\'': case '<': case '>': C = QLatin1Char(' '); break;
    case 0x00C7: C = QLatin1Char('C'); break; // Ç
    case 0x00D6: C = QLatin1Char('O'); break; // Ö
    case 0x00DC: C = QLatin1Char('U'); break; // Ü
    case 0x011E: C = QLatin1Char('G'); break; // Ğ
    case 0x0130: C = QLatin1Char('I'); break; // İ
    case 0x015E: C = QLatin1Char('S'); break; // Ş
    case 0x00E7: C = QLatin1Char('c'); break; // ç
    case 0x00F6: C = QLatin1Char('o'); break; // ö
    case 0x00FC: C = QLatin1Char('u'); break; // ü
    case 0x011F: C = QLatin1Char('g'); break; // ğ
    case 0x0131: C = QLatin1Char('i'); break; // ı
    case 0x015F: C = QLatin1Char('s'); break; // ş
    default: break;
    }
  }
  // An "&#38;" already written stays one: it is put aside behind the marker first.
  R.replace(QStringLiteral("&#38;"), QStringLiteral("^AMP"));
  // Traced for "A&B&#38;C": the line above gives "A&B^AMPC", this one "A^AMPB^AMPC", and the next
  // "A&#38;B&#38;C". Without the marker the second sign would end as "&#38;#38;".
  R.replace(QLatin1Char('&'), QStringLiteral("^AMP"));
  R.replace(QStringLiteral("^AMP"), QStringLiteral("&#38;"));
  return R;
}

bool TDkGenelCmp::ValidateEMail(const QString &aMail) {
  QString Text = aMail;
  // The pair goes first; replaced singly, "\r\n" would become ";;" and the empty part between
  // would fail the list.
  Text.replace(QLatin1String("\r\n"), QLatin1String(";"));
  Text.replace(QLatin1Char('\r'), QLatin1Char(';')).replace(QLatin1Char('\n'), QLatin1Char(';'));
  if (Text.isEmpty())
    return false;
  static const QString Forbidden = QStringLiteral(" äöüßşç[]():ğ");
  const QStringList Addresses = Text.split(QLatin1Char(';'));
  for (const QString &A : Addresses) {
    // 1. Not blank, no blank or forbidden character.
    if (A.trimmed().isEmpty() || A.contains(QChar(0x0131)))
      return false;
    // The forbidden letters are listed in lower case, so the address is lowered before the
    // comparison. The dotless i is tested above, on the address as given.
    const QString Lower = DkLowerCase(A);
    for (const QChar C : Forbidden)
      if (Lower.contains(C))
        return false;
    // 2. One "@", neither first nor last.
    const int At = A.indexOf(QLatin1Char('@'));
    // At is -1 without an "@" and 0 when it comes first; both are refused here, as is a second
    // "@".
    if (At <= 0 || At == A.size() - 1 || A.indexOf(QLatin1Char('@'), At + 1) >= 0)
      return false;
    // 3. A domain of more than one character with an inner ".".
    const QString Domain = A.mid(At + 1);
    if (Domain.size() <= 1)
      return false;
    const int Dot = Domain.indexOf(QLatin1Char('.'));
    if (Dot <= 0 || Domain.endsWith(QLatin1Char('.')))
      return false;
  }
  return true;
}

// The file is looked up and read on every call, so a change to it takes effect without a restart.
// Only the exact value "True" switches long messages on; without the file they are off.
bool TDkGenelCmp::UzunSmsAktif() const {
  const QString Folder = dynamic_cast<const TDkZenvaraGenelCmp *>(this) ? UtilsDizini() : ProgramDizini();
  const QString File = Folder + QStringLiteral("smsayar.txt");
  if (!QFileInfo::exists(File))
    return false;
  TStringList L;
  L.LoadFromFile(File);
  return L.Values(QStringLiteral("KARAKTERSAYISISERBEST")) == QStringLiteral("True");
}

QString TDkGenelCmp::SmsMemoLabelCaption(const QString &SmsMesaji, bool IzinLinkiGonder) const {
  // 66 characters are added to the count when IzinLinkiGonder is set.
  const int N = int(SmsMesaji.size()) + (IzinLinkiGonder ? 66 : 0);
  // Long messages show the length and the number of SMS, rounded up: 160 characters are 1 SMS, 161
  // are 2. Otherwise the caption shows what is left of 160: 100 characters give "60/160", and 170
  // give "-10/160".
  if (UzunSmsAktif())
    return QString::number(N) + QLatin1Char(' ') + _(QStringLiteral("karakter")) + QLatin1Char(' ') +
           QString::number(N / 160 + (N % 160 ? 1 : 0)) + QLatin1Char(' ') + _(QStringLiteral("SMS"));
  return QString::number(160 - N) + QStringLiteral("/160");
}

// Sends nothing itself; the mailto address is handed to the program the desktop has set for it.
void TDkGenelCmp::MailTo(const QString &Adress) {
  ShellExecuteEx(QStringLiteral("mailto:") + Adress, QString(), 1, QStringLiteral("OPEN"));
}

// --- Templates ----------------------------------------------------------------------------

QString TDkGenelCmp::MakeMailSMSSablon(const QString &Template, const QStringList &TableNames,
                                       const QList<TDataSet *> &DataSets, bool RaiseOnUnknown, QChar OpenChar,
                                       QChar CloseChar) const {
  // Works on a copy of the template, replacing each "table.field" between OpenChar and CloseChar
  // by the field's value. From marks where the search for the next placeholder begins.
  QString R = Template;
  qsizetype From = 0;
  for (;;) {
    const qsizetype Open = R.indexOf(OpenChar, From);
    if (Open < 0)
      break;
    // The search starts behind the opening character, so the same character may serve for both
    // ends.
    const qsizetype Close = R.indexOf(CloseChar, Open + 1);
    // An opening character that is never closed is removed, and the scan goes on from the same
    // place; the text after it stays.
    if (Close < 0) {
      R.remove(Open, 1);
      From = Open;
      continue;
    }
    const QString Placeholder = R.mid(Open, Close - Open + 1);
    const QString Inner = R.mid(Open + 1, Close - Open - 1);
    const qsizetype Dot = Inner.indexOf(QLatin1Char('.'));
    const QString Table = Dot < 0 ? Inner : Inner.left(Dot);
    const QString FieldName = Dot < 0 ? QString() : Inner.mid(Dot + 1);
    int Index = -1;
    // Names and data sets belong together by position, so the loop stops at the shorter list. The
    // first name that matches wins, whatever its case.
    for (int I = 0; I < TableNames.size() && I < DataSets.size(); ++I)
      if (TableNames.at(I).compare(Table, Qt::CaseInsensitive) == 0) {
        Index = I;
        break;
      }
    QString Value;
    if (Index >= 0) {
      // A data set that is null counts as one without the field. If RaiseOnUnknown is off, an
      // unknown table or field simply leaves an empty text in the placeholder's position.
      TField *Field = DataSets.at(Index) ? DataSets.at(Index)->FindField(FieldName) : nullptr;
      if (Field)
        Value = Field->DisplayText();
      else if (RaiseOnUnknown)
        throw Exception(_(QStringLiteral("Tanımlanamayan Alan Adı : ")) + QStringLiteral("\r\n") + FieldName);
    } else if (RaiseOnUnknown) {
      throw Exception(_(QStringLiteral("Tanımlanamayan Tablo Adı : ")) + QStringLiteral("\r\n") + Table);
    }
    // Every later occurrence of the placeholder, never inside text already inserted.
    qsizetype At = Open;
    while (At >= 0) {
      R.replace(At, Placeholder.size(), Value);
      // The search goes on behind the value just put in; a value that contains the placeholder
      // itself would otherwise be replaced without end.
      At = R.indexOf(Placeholder, At + Value.size());
    }
    From = Open + Value.size();
  }
  return R;
}

// --- One SMS through the SMS sender program ------------------------------------------------

DkGenelSMS::TProgramBeklemesi DkGenelSMS::ProgramBeklemesi;

// Returns an empty string on success, otherwise a reason that can be shown to the user. The
// request and the answer pass through files in the "SMS" folder, and the calling thread waits
// until the program ends or is ended.
QString TDkGenelCmp::OtomatikSMSGonder(const QString &SMSAppFolder, const QString &Alici, const QString &Mesaj) {
  // 1. The number. It goes into the request file as it is given, so a number with a
  // control character (a line break would add lines to the file) is refused whatever its
  // digits; the reason shows it without them.
  if (CepTelKontrol(Alici).contains(QLatin1Char('?')) || KontrolKarakteriVar(Alici))
    return _(QStringLiteral("Cep telefonu numarası girilmemiş veya hatalı")) + QStringLiteral(" - ") +
           KontrolKarakterleriBosluk(Alici);
  // 2. One line of text; any other control character left in it is refused.
  QString Text = Mesaj;
  Text.replace(QLatin1String("\r\n"), QLatin1String(" "));
  Text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
  // The replacement comes before the control character test, so a tab has become a blank by then
  // and does not cause a refusal.
  Text = CepTelHarfDuzelt(Text);
  if (KontrolKarakteriVar(Text))
    return _(QStringLiteral("Mesaj metninde kullanılamayan kontrol karakterleri var."));
  // 3. The request file, written whole, and no answers of an earlier run.
  const QString Folder = QDir(SMSAppFolder).filePath(QStringLiteral("SMS")) + QLatin1Char('/');
  QDir().mkpath(Folder);
  const QString OkFile = Folder + QStringLiteral("smsok.txt");
  const QString ErrorFile = Folder + QStringLiteral("smserror.txt");
  auto RemoveAnswers = [&] {
    QFile::remove(OkFile);
    QFile::remove(ErrorFile);
  };
  const QString RequestName = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmsszzz")) +
                              QStringLiteral(".txt");
  {
    // QSaveFile puts the file under its final name only at commit, so a half-written request is
    // not seen there.
    QSaveFile F(Folder + RequestName);
    if (F.open(QIODevice::WriteOnly)) {
      // The first line is the text, the second the number twice, each followed by "|". The number
      // and the text must therefore be free of line breaks, which the tests above make sure of.
      F.write(StringToCp1254(Text + QStringLiteral("\r\n") + Alici + QLatin1Char('|') + Alici +
                             QStringLiteral("|\r\n")));
      F.commit();
    }
  }
  // This must come before the start: an old smsok.txt would be taken for the success of this
  // message.
  RemoveAnswers();

  QString Result;
  // 4. The program (our own child process, waited on and, when it hangs, ended alone).
  const QString Program = QDir(SMSAppFolder).filePath(QStringLiteral("Sirvani"));
  if (!QFileInfo(Program).isFile()) {
    Result = _(QStringLiteral("Sirvani.exe programı bulunamadı. Bu programı Cd nizdeki DK_ARAC klasöründen veya "
                              "internet sitemizden edinebilirsiniz."));
  } else {
    // 5. Started with the request file's name.
    QProcess P;
    P.setWorkingDirectory(SMSAppFolder);
    P.setProgram(Program);
    P.setArguments({QStringLiteral("TOPLUSMS_SILENT"), RequestName});
    {
      const TEndSignalsOpen Signals;
      P.start();
    }
    // A program that does not start leaves no answer file, so the general failure text is returned
    // below.
    if (P.waitForStarted(5000)) {
      // 6. Two seconds, then rounds of 500 ms; after more than 20 rounds it is ended.
      const DkGenelSMS::TProgramBeklemesi Bekleme = DkGenelSMS::ProgramBeklemesi;
      bool Ended = P.waitForFinished(Bekleme.Ilk);
      for (int Waits = 0; !Ended; ++Waits) {
        // Waits runs from 0 to 20 before this holds, which makes 21 rounds. With 2 seconds first
        // and 500 ms a round, the program has about 12.5 seconds.
        if (Waits > 20) {
          P.kill();
          // kill only asks for the end; this wait lets the process really finish before its answer
          // files are read.
          P.waitForFinished(2000);
          break;
        }
        Ended = P.waitForFinished(Bekleme.Tur);
      }
    }
    // The answer files decide, not the exit code, and success comes first if both exist. A program
    // that had to be ended still counts as successful if it wrote smsok.txt.
    if (QFileInfo::exists(OkFile)) {
      Result.clear();
    } else if (QFileInfo::exists(ErrorFile)) {
      // The reason, as long as a message box shows it: of a larger answer only its start
      // is read, and a description past the length is cut.
      constexpr qint64 CCevapEnBuyuk = 64 * 1024;
      constexpr int CAciklamaEnUzun = 500;
      QFile F(ErrorFile);
      TStringList Answer;
      if (F.open(QIODevice::ReadOnly)) {
        QByteArray Bytes = F.read(CCevapEnBuyuk);
        // A UTF-8 letter cut in two at the end is left out, so that it does not spoil the
        // text's encoding.
        if (!F.atEnd()) {
          // Continuation bytes (10xxxxxx) at the end are stepped over back to the byte that starts
          // the letter, and the cut is made there. If the bytes end in E2 82, the first two of a
          // three-byte letter, both go. A complete letter of several bytes at the very end is
          // dropped as well.
          qsizetype N = Bytes.size();
          while (N > 0 && (uchar(Bytes[N - 1]) & 0xC0) == 0x80)
            --N;
          if (N > 0 && uchar(Bytes[N - 1]) >= 0xC0)
            Bytes.truncate(N - 1);
        }
        Answer.SetText(DecodeText(Bytes));
      }
      Result = Answer.Values(QStringLiteral("DESCRIPTION"));
      // 499 characters and the ellipsis make exactly the 500 allowed.
      if (Result.size() > CAciklamaEnUzun)
        Result = Result.left(CAciklamaEnUzun - 1) + QChar(0x2026);
      if (Result.isEmpty())
        Result = _(QStringLiteral("Mesaj gönderilemedi."));
    } else {
      Result = _(QStringLiteral("Mesaj gönderilemedi."));
    }
  }
  // 8. No answers left behind.
  RemoveAnswers();
  return Result;
}

// --- One mail --------------------------------------------------------------------------------

QString TDkGenelCmp::OtmMailGonder(const QString &MailSunucu, const QString &GoruntuAdi, const QString &MailAdresi,
                                   const QString &KullaniciAdi, const QString &KullaniciPwd, const QString &Alici,
                                   const QString &Konu, const QString &Mesaj, int Port, bool SSL,
                                   const QStringList &AAttachments) {
  // Every failure gets the same form, a heading, the time and the cause; an empty return value
  // means the mail was accepted for sending.
  auto Failure = [&](const QString &AError) {
    return _(QStringLiteral("Hata")) + QStringLiteral(" : ") +
           QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy:hh:mm ")) + AError;
  };
  // The body: multipart/related holding multipart/alternative with the text parts.
  Net::TMimePart Alternative{"multipart/alternative", {}, {}, {}};
  // The text "<html>" in any mix of upper and lower case makes this an HTML mail. The plain part
  // goes first because readers of multipart/alternative prefer the last part they can show.
  if (Mesaj.toLower().contains(QLatin1String("<html>"))) {
    Alternative.Parts << Net::TMimePart{"text/plain; charset=utf-8", "HTML MESSAGE", {}, {}};
    Alternative.Parts << Net::TMimePart{"text/html; charset=utf-8", Mesaj.toUtf8(), {}, {}};
  } else {
    Alternative.Parts << Net::TMimePart{"text/plain; charset=utf-8", Mesaj.toUtf8(), {}, {}};
  }
  // Each outer part takes a copy of the inner one, so Alternative has to be complete before
  // Related is built, and Related before Mixed.
  Net::TMimePart Related{"multipart/related; type=\"multipart/alternative\"", {}, {}, {Alternative}};
  Net::TMimePart Mixed{"multipart/mixed", {}, {}, {Related}};
  for (const QString &File : AAttachments) {
    QFile F(File);
    // An attachment that cannot be read stops the mail before the server is contacted; nothing
    // goes out with a part left out.
    if (!F.open(QIODevice::ReadOnly))
      return Failure(QStringLiteral("%1: %2").arg(File, F.errorString()));
    Mixed.Parts << Net::TMimePart{"application/octet-stream", F.readAll(), QFileInfo(File).fileName(), {}};
  }
  // Recipients: an address list (",", ";"), each "address" or "name <address>".
  static const QRegularExpression Named(QStringLiteral("^(.*)<([^<>]*)>\\s*$"));
  QStringList To;
  QByteArray ToHeader;
  for (const QString &Item : Alici.split(QRegularExpression(QStringLiteral("[,;]")), Qt::SkipEmptyParts)) {
    if (Item.trimmed().isEmpty())
      continue;
    const QRegularExpressionMatch M = Named.match(Item);
    const QString Address = (M.hasMatch() ? M.captured(2) : Item).trimmed();
    To << Address;
    ToHeader += (ToHeader.isEmpty() ? "" : ", ") + Net::MimeAddress(M.hasMatch() ? M.captured(1) : QString(), Address);
  }
  const QList<QPair<QByteArray, QByteArray>> Headers = {
      {"From", Net::MimeAddress(GoruntuAdi, MailAdresi)},
      {"Reply-To", Net::MimeAddress(QString(), MailAdresi)},
      {"To", ToHeader},
      {"Subject", Net::MimeHeaderText(Konu)},
      {"Date", QDateTime::currentDateTime().toString(Qt::RFC2822Date).toLatin1()},
      {"X-Priority", "3"},
  };
  Net::TSmtpRequest Q;
  Q.Host = MailSunucu.trimmed();
  Q.Port = Port;
  Q.RequireTls = SSL;
  Q.User = KullaniciAdi;
  Q.Password = KullaniciPwd;
  Q.MailFrom = MailAdresi.trimmed();
  // Delivery uses these bare addresses; the names appear only in the "To" header built beside
  // them.
  Q.Recipients = To;
  Q.Message = Net::MimeMessageText(Headers, Mixed);
  const QString Error = Net::SmtpSend(Q);
  return Error.isEmpty() ? QString() : Failure(Error);
}

// --- The queue of the control-panel server -----------------------------------------------------

qint64 TDkZenvaraGenelCmp::SendMailSMS(TDkAdConnection *ASirketConnection, const QString &ASirketKodu,
                                       std::int32_t ACalismaYili, const QString &AModul, std::int32_t AGonderimTipi,
                                       const QString &AliciAdres, const QString &AKonu, const QString &aSablon) {
  // Sends nothing itself: it adds one row to MAILSMS_KUYRUK and returns that row's key.
  std::unique_ptr<TDkAdQuery> Q(QueryCreate(ASirketConnection, QString(), false, this));
  Q->SetCachedUpdates(true);
  // The condition is never true, so no rows are loaded; the query only supplies the table's fields
  // for Append.
  Q->SQL()->SetText(QStringLiteral("SELECT * FROM MAILSMS_KUYRUK WHERE 1=2"));
  Q->Open();
  const qint64 BlKodu = NewKodu(ASirketConnection, QStringLiteral("MAILSMS_KUYRUK_GEN"), 1);
  // Without a key no row is begun; the exception carries the generator's name to show which one
  // failed.
  if (BlKodu < 0)
    throw Exception(QStringLiteral("MAILSMS_KUYRUK_GEN"));
  Q->Append();
  Q->FieldByName(QStringLiteral("BLKODU"))->SetAsLargeInt(BlKodu);
  Q->FieldByName(QStringLiteral("SIRKETKODU"))->SetAsString(ASirketKodu);
  Q->FieldByName(QStringLiteral("CALISMA_YILI"))->SetAsInteger(ACalismaYili);
  Q->FieldByName(QStringLiteral("MODUL"))->SetAsString(AModul);
  Q->FieldByName(QStringLiteral("KAYDEDEN"))->SetAsString(LoginUserName);
  Q->FieldByName(QStringLiteral("GONDERIM_TIPI"))->SetAsInteger(AGonderimTipi);
  Q->FieldByName(QStringLiteral("ALICI_ADRES"))->SetAsString(AliciAdres);
  Q->FieldByName(QStringLiteral("KONU"))->SetAsString(AKonu);
  Q->FieldByName(QStringLiteral("KAYIT_TARIHI"))->SetAsDateTime(ServerDate);
  Q->FieldByName(QStringLiteral("SABLON"))->SetAsString(aSablon);
  // With cached updates on, Post keeps the row in the query only, so the query has to be handed to
  // TrsCommitB for the row to reach the table.
  Q->Post();
  TrsCommitB(ASirketConnection, {Q.get()}, {}, nullptr, nullptr);
  return BlKodu;
}
