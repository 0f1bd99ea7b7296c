#include "dklib/core/util/UtilsU.h"

#include "dklib/core/util/DkDownloadBase.h"
#include "dklib/core/util/StringsCipherU.h"
#include "dklib/core/util/ThreadsU.h"

#include "platform/net/HttpClient.h"
#include "platform/net/LineSocket.h"
#include "platform/net/Sntp.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ProgramFolder.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Application.h"
#include "platform/win/Registry.h"
#include "platform/win/Shell.h"
#include "platform/win/VersionInfo.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QJsonArray>
#include <QMetaProperty>
#include <QMutex>
#include <QRegularExpression>
#include <QRandomGenerator>
#include <QXmlStreamReader>

#include <zip.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#ifndef MISAFIRA_CIPHER_KEY
#error "MISAFIRA_CIPHER_KEY is a setting of the build"
#endif
#ifndef MISAFIRA_SOCKET_PASSWORD
#error "MISAFIRA_SOCKET_PASSWORD is a setting of the build"
#endif
#ifndef MISAFIRA_TIME_SERVERS
#error "MISAFIRA_TIME_SERVERS is a setting of the build"
#endif

namespace {

constexpr std::int64_t MSecsPerDay = 86400000;
// Days from 1 January 0001 (day 1) to 30 December 1899.
constexpr std::int64_t DateDelta = 693594;

QMutex gTimeServerLock;
QStringList gTimeServers;

QByteArray CipherKeyBytes() { return StringToCp1254(TUtils::CipherKey()); }

void Vigenere(QByteArray &AData, bool AEncode) {
  const QByteArray Key = CipherKeyBytes();
  if (Key.isEmpty())
    return;
  char *P = AData.data();
  for (qsizetype I = 0; I < AData.size(); ++I) {
    const uchar K = uchar(Key[I % Key.size()]);
    P[I] = char(AEncode ? uchar(uchar(P[I]) + K) : uchar(uchar(P[I]) - K));
  }
}

// The key stream of the program's own symmetric cipher: SHA-256 blocks of the key and
// a block counter.
QByteArray KeyStream(const QByteArray &AKey, qsizetype ALength) {
  QByteArray Stream;
  Stream.reserve(ALength + 32);
  quint32 Block = 0;
  while (Stream.size() < ALength) {
    QCryptographicHash H(QCryptographicHash::Sha256);
    H.addData(AKey);
    const char Counter[4] = {char(Block >> 24), char(Block >> 16), char(Block >> 8), char(Block)};
    H.addData(QByteArrayView(Counter, 4));
    Stream += H.result();
    ++Block;
  }
  Stream.truncate(ALength);
  return Stream;
}

QByteArray MadKey(const QString &APassword) {
  return QCryptographicHash::hash(QByteArrayLiteral("DkMad1") + StringToCp1254(APassword),
                                  QCryptographicHash::Sha256);
}

// Four bytes that tell whether a value was enciphered with this key.
QByteArray MadTag(const QByteArray &AKey, const QByteArray &APlain) {
  return QCryptographicHash::hash(AKey + APlain, QCryptographicHash::Sha256).left(4);
}

QString ReplaceCodes(QString S) {
  S.replace(QStringLiteral("|^13|"), QStringLiteral("\r"));
  S.replace(QStringLiteral("|^10|"), QStringLiteral("\n"));
  return S;
}

QByteArray ReadWholeDevice(QIODevice &AStream) {
  if (!AStream.isSequential())
    AStream.seek(0);
  return AStream.readAll();
}

} // namespace

// ---------------------------------------------------------------------------------------
// Build settings.

QString TUtils::CipherKey() {
  // The key closes with the control character 26 (the setting holds the other 17).
  return QStringLiteral(MISAFIRA_CIPHER_KEY) + QChar(26);
}

QString TUtils::SocketPassword() { return QStringLiteral(MISAFIRA_SOCKET_PASSWORD); }

QStringList TUtils::TimeServers() {
  QMutexLocker L(&gTimeServerLock);
  if (!gTimeServers.isEmpty())
    return gTimeServers;
  return QStringLiteral(MISAFIRA_TIME_SERVERS).split(QLatin1Char(','), Qt::SkipEmptyParts);
}

void TUtils::SetTimeServers(const QStringList &AServers) {
  QMutexLocker L(&gTimeServerLock);
  gTimeServers = AServers;
}

// ---------------------------------------------------------------------------------------
// Dates and times.

QString TUtils::BoolToStr(bool ABool, const QString &ATrueStr, const QString &AFalseStr) {
  return ABool ? ATrueStr : AFalseStr;
}

QByteArray TUtils::CombineBytes(const QList<QByteArray> &AArrays) {
  QByteArray R;
  for (const QByteArray &A : AArrays)
    R += A;
  return R;
}

bool TUtils::DateInRange(TDateTime ADate, TDateTime AStartDate, TDateTime AEndDate, bool AInclusive) {
  const double D = std::trunc(ADate), S = std::trunc(AStartDate), E = std::trunc(AEndDate);
  return AInclusive ? (S <= D && D <= E) : (S < D && D < E);
}

bool TUtils::DateTimeInRange(TDateTime ADateTime, TDateTime AStartDateTime, TDateTime AEndDateTime,
                             bool aInclusive) {
  const auto D = DateTimeToMilliseconds(ADateTime), S = DateTimeToMilliseconds(AStartDateTime),
             E = DateTimeToMilliseconds(AEndDateTime);
  return aInclusive ? (S <= D && D <= E) : (S < D && D < E);
}

std::int64_t TUtils::DateTimeToMilliseconds(TDateTime ADateTime) {
  const auto Total = std::int64_t(std::nearbyint(ADateTime * double(MSecsPerDay)));
  const std::int64_t Days = Total / MSecsPerDay;
  const std::int64_t Ms = (Total < 0 ? -Total : Total) % MSecsPerDay;
  return (DateDelta + Days) * MSecsPerDay + Ms;
}

int TUtils::TimeToMilliSeconds(TDateTime ATime) {
  const double Frac = std::fabs(ATime - std::trunc(ATime));
  return int(std::nearbyint(Frac * double(MSecsPerDay)));
}

bool TUtils::TimeInRange(TDateTime ATime, TDateTime AStartTime, TDateTime AEndTime, bool AInclusive) {
  const int T = TimeToMilliSeconds(ATime), S = TimeToMilliSeconds(AStartTime),
            E = TimeToMilliSeconds(AEndTime);
  if (E < S)
    return AInclusive ? (T >= S || T <= E) : (T > S || T < E);
  return AInclusive ? (S <= T && T <= E) : (S < T && T < E);
}

QString TUtils::DateTimeToStr(TDateTime ADateTime) {
  return ::FloatToStr(ADateTime).replace(FormatSettings.DecimalSeparator, QLatin1Char('.'));
}

TDateTime TUtils::StrToDateTime(const QString &AStr) {
  QString S = AStr;
  const int Dot = S.indexOf(QLatin1Char('.'));
  if (Dot >= 0)
    S[Dot] = FormatSettings.DecimalSeparator;
  double V = 0;
  return TryStrToFloat(S, V) ? V : 0;
}

QString TUtils::DateToStr(TDateTime ADate) { return ::IntToStr(qint64(std::trunc(ADate))); }

// ---------------------------------------------------------------------------------------
// Texts.

QString TUtils::DecodeLineBreak(const QString &AStr, const QString &Seperator) {
  if (Seperator.isEmpty())
    return AStr;
  return QString(AStr).replace(Seperator, QStringLiteral("\r\n"));
}

QString TUtils::EncodeLineBreak(const QString &AStr, const QString &Seperator) {
  QString S = AStr;
  S.replace(QStringLiteral("\r\n"), Seperator);
  S.replace(QLatin1Char('\r'), Seperator);
  S.replace(QLatin1Char('\n'), Seperator);
  QString R;
  R.reserve(S.size());
  for (qsizetype I = 0; I < S.size(); ++I) {
    if (S[I] == QLatin1Char('&')) {
      if (I + 1 < S.size() && S[I + 1] == QLatin1Char('&')) {
        R += QLatin1Char('&');
        ++I;
      }
      continue;
    }
    R += S[I];
  }
  return R;
}

QString TUtils::StrRemoveNonNumber(const QString &AStr) {
  QString R;
  for (const QChar C : AStr)
    if (C.isDigit())
      R += C;
  return R;
}

QString TUtils::StrRemoveNumber(const QString &AStr) {
  QString R;
  for (const QChar C : AStr)
    if (!C.isDigit())
      R += C;
  return R;
}

std::int64_t TUtils::StrToNumber(const QString &AStr, std::int64_t ADefault) {
  std::int64_t V = 0;
  bool Any = false;
  for (const QChar C : AStr) {
    if (!C.isDigit())
      continue;
    const int D = C.digitValue();
    if (V > (std::numeric_limits<std::int64_t>::max() - D) / 10)
      return ADefault;
    V = V * 10 + D;
    Any = true;
  }
  return Any ? V : ADefault;
}

QString TUtils::StringToHex(const QString &Value) {
  QString R;
  for (const QChar C : Value)
    R += QStringLiteral("%1").arg(C.unicode(), 2, 16, QLatin1Char('0')).toUpper();
  return R;
}

QString TUtils::HexToString(const QString &Value) {
  QString R;
  for (qsizetype I = 0; I + 1 < Value.size(); I += 2) {
    bool Ok = false;
    const uint C = Value.mid(I, 2).toUInt(&Ok, 16);
    if (!Ok)
      ConvertError(TConvertKind::Hex, Value.mid(I, 2));
    R += QChar(char16_t(C));
  }
  return R;
}

// ---------------------------------------------------------------------------------------
// Files.

void TUtils::StrToFile(const QString &AFileName, const QString &AValue, bool ACipper) {
  TStringsCipher L(ACipper);
  L.SetText(AValue);
  L.SaveToFile(AFileName, TEncoding::UTF8);
}

QString TUtils::FileToStr(const QString &AFileName, bool ACipper) {
  TStringsCipher L(ACipper);
  if (!L.LoadFile(AFileName))
    return QString();
  return L.Text();
}

// ---------------------------------------------------------------------------------------
// Ciphers and digests.

QString TUtils::StrCipher1(const QString &AValue, bool AEncode, bool ABase64) {
  try {
    QByteArray Data;
    if (!AEncode && ABase64) {
      const auto Decoded = QByteArray::fromBase64Encoding(AValue.toLatin1(),
                                                          QByteArray::AbortOnBase64DecodingErrors);
      if (!Decoded)
        return QString();
      Data = *Decoded;
    } else {
      Data = StringToCp1254(AValue);
    }
    Vigenere(Data, AEncode);
    const QString R = (AEncode && ABase64) ? QString::fromLatin1(Data.toBase64()) : Cp1254ToString(Data);
    return ReplaceCodes(R);
  } catch (...) {
    return QString();
  }
}

void TUtils::StreamCipher(QByteArray &AData, bool AEncode) { Vigenere(AData, AEncode); }

void TUtils::StreamCipher(QIODevice &AStream, bool AEncode) {
  QByteArray Data = ReadWholeDevice(AStream);
  Vigenere(Data, AEncode);
  AStream.seek(0);
  AStream.write(Data);
}

QString TUtils::MadSifrele(const QString &DataStr, const QString &PasswordStr) {
  const QByteArray Key = MadKey(PasswordStr);
  QByteArray Plain = StringToCp1254(DataStr);
  const QByteArray Tag = MadTag(Key, Plain);
  const QByteArray Stream = KeyStream(Key, Plain.size());
  for (qsizetype I = 0; I < Plain.size(); ++I)
    Plain[I] = char(Plain[I] ^ Stream[I]);
  return QString::fromLatin1((Tag + Plain).toBase64());
}

QString TUtils::MadSifreCoz(const QString &DataStr, const QString &PasswordStr) {
  const auto Decoded = QByteArray::fromBase64Encoding(DataStr.trimmed().toLatin1(),
                                                      QByteArray::AbortOnBase64DecodingErrors);
  if (!Decoded || Decoded.decoded.size() < 4)
    return QString();
  const QByteArray Key = MadKey(PasswordStr);
  QByteArray Plain = Decoded.decoded.mid(4);
  const QByteArray Stream = KeyStream(Key, Plain.size());
  for (qsizetype I = 0; I < Plain.size(); ++I)
    Plain[I] = char(Plain[I] ^ Stream[I]);
  if (MadTag(Key, Plain) != Decoded.decoded.left(4))
    return QString();
  return Cp1254ToString(Plain);
}

QString TUtils::MD5(const QString &AValue) {
  return QString::fromLatin1(
             QCryptographicHash::hash(StringToCp1254(AValue), QCryptographicHash::Md5).toHex())
      .toUpper();
}

QString TUtils::MD5(const Variant &AValue) { return MD5(VarToStr(AValue)); }

QString TUtils::FormatBytes(std::int64_t Bytes, bool Spaced) {
  static const char *const Units[] = {"Byte(s)", "KB", "MB", "GB", "TB", "PB", "EB", "ZB", "YB"};
  int N = 0;
  long double Limit = 1024.0L;
  while (N < 8 && (long double)Bytes > Limit) {
    ++N;
    Limit *= 1024.0L;
  }
  const double Value = double((long double)Bytes / std::pow(1024.0L, N));
  return Format(N < 2 ? QStringLiteral("%.0f%s%s") : QStringLiteral("%.2f%s%s"), Value,
                Spaced ? QStringLiteral(" ") : QString(), QString::fromLatin1(Units[N]));
}

int TUtils::ProgresCalc(std::int64_t APosition, std::int64_t ASize) {
  if (ASize == 0)
    return 0;
  return int(std::nearbyint(double(APosition) / double(ASize) * 100.0));
}

QString TUtils::ExtractLast(const QString &AStr, const QString &ADelimiter) {
  for (qsizetype I = AStr.size() - 1; I >= 0; --I)
    if (ADelimiter.contains(AStr[I]))
      return AStr.mid(I + 1);
  return AStr;
}

QString TUtils::FolderApp() { return IncludeTrailingPathDelimiter(ProgramFolder()); }

QString TUtils::FolderAppParent() {
  QDir D(ExcludeTrailingPathDelimiter(FolderApp()));
  D.cdUp();
  return IncludeTrailingPathDelimiter(D.absolutePath());
}

// ---------------------------------------------------------------------------------------
// Registry, version resources, shell.

bool TUtils::GetRegistry(HKEY ARootKey, const QString &AKey, const std::function<void(TRegistry &AReg)> &AProc) {
  try {
    TRegistry Reg;
    Reg.RootKey = ARootKey;
    if (!Reg.OpenKeyReadOnly(AKey))
      return false;
    if (AProc)
      AProc(Reg);
    Reg.CloseKey();
    return true;
  } catch (const EAbort &) {
    throw;
  } catch (...) {
    return false;
  }
}

bool TUtils::FireBirdIsInstall() {
  TRegistry Reg;
  Reg.RootKey = HKEY_LOCAL_MACHINE;
  return Reg.KeyExists(QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\FBDBServer_2_1_is1")) ||
         Reg.KeyExists(QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\FBDBServer_2_5_is1"));
}

QString TUtils::ExeVersionRegistry(const QString &AInstallerName) {
  QString Result;
  GetRegistry(HKEY_LOCAL_MACHINE,
              QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\") + AInstallerName,
              [&](TRegistry &Reg) {
                if (Reg.ValueExists(QStringLiteral("DisplayVersion")) &&
                    Reg.ValueExists(QStringLiteral("InstallLocation")) &&
                    DirectoryExists(Reg.ReadString(QStringLiteral("InstallLocation"))))
                  Result = Reg.ReadString(QStringLiteral("DisplayVersion"));
              });
  return Result;
}

QString TUtils::ExeVersion(const QString &FileName, const QString &AValue) {
  return FileVersionValue(FileName, AValue).trimmed();
}

bool TUtils::ShellExecEx(const QString &FileName, const QString &Parameters, int CmdShow, const QString &Verb) {
  return ShellExecuteEx(FileName, Parameters, CmdShow, Verb);
}

// ---------------------------------------------------------------------------------------
// Network.

bool TUtils::DownloadFile(const QString &AUrl, const QString &ASaveFile, const TDownloadProgress &AProc) {
  IDkDownload *Service = DkDownloadService();
  if (!Service)
    return false;
  return Service->DownloadWait(AUrl, ASaveFile, AProc);
}

bool TUtils::DownloadFile(const QString &AUrl, const QString &ASaveFile, bool AWait) {
  Q_UNUSED(AWait);
  return DownloadFile(AUrl, ASaveFile, TDownloadProgress());
}

QString TUtils::StrGetHttp(const QString &AUrl) {
  try {
    const Net::THttpResult R = Net::HttpGet(AUrl);
    if (!R.Ok)
      return QString();
    return Trim(Net::DecodeBody(R));
  } catch (...) {
    return QString();
  }
}

TDateTime TUtils::GetInternetDate() { return GetInternetDateAfter(EncodeDate(2024, 1, 1)); }

TDateTime TUtils::GetInternetDateAfter(TDateTime AEarliest) {
  const QStringList Servers = TimeServers();
  for (int Round = 0; Round < 5; ++Round) {
    for (const QString &Server : Servers) {
      QString Host = Server.trimmed();
      quint16 Port = 123;
      const int Colon = Host.lastIndexOf(QLatin1Char(':'));
      if (Colon > 0 && Host.indexOf(QLatin1Char(':')) == Colon) {
        bool Ok = false;
        const uint P = Host.mid(Colon + 1).toUInt(&Ok);
        if (Ok && P > 0 && P < 65536) {
          Port = quint16(P);
          Host.truncate(Colon);
        }
      }
      QDateTime Answer;
      switch (Net::SntpQuery(Host, Port, 5000, Answer)) {
      case Net::TSntpResult::Error:
        return 0;
      case Net::TSntpResult::NoAnswer:
        break;
      case Net::TSntpResult::Answer: {
        const TDateTime Local = QDateTimeToDateTime(Answer.toLocalTime());
        if (Local > 0 && Local > AEarliest)
          return Local;
        break;
      }
      }
    }
  }
  return 0;
}

QString TUtils::SocketMsg(const QString &AMsg, int AWait, int APort, const QString &AIPAdr) {
  if (APort <= 0 || APort > 65535)
    return QString();
  auto Idle = [] {
    if (Application)
      Application->ProcessMessages();
    else
      QCoreApplication::processEvents();
  };
  Net::TLineSocket Socket;
  QString Result;
  if (Socket.Connect(AIPAdr, quint16(APort), Idle) &&
      Socket.SendLine(MadSifrele(AMsg, SocketPassword()).toLatin1()) && AWait != 0) {
    Socket.WaitForData(500);
    QString Reply = Trim(QString::fromLatin1(Socket.ReadAvailable()));
    if (Reply.isEmpty()) {
      TThreadRec::Wait(AWait);
      Socket.WaitForData(0);
      Reply = Trim(QString::fromLatin1(Socket.ReadAvailable()));
    }
    if (!Reply.isEmpty()) {
      while (Reply.endsWith(QLatin1Char('\r')) || Reply.endsWith(QLatin1Char('\n')))
        Reply.chop(1);
      Result = Trim(MadSifreCoz(Reply, SocketPassword()).replace(QStringLiteral("^M"), QStringLiteral("\r\n")));
    }
  }
  Socket.Close();
  return Result;
}

// ---------------------------------------------------------------------------------------
// JSON.

void TUtils::SuperObjFor(const QJsonObject &AObj,
                         const std::function<void(const QString &AKey, const QJsonValue &AValue)> &AProc) {
  for (auto It = AObj.constBegin(); It != AObj.constEnd(); ++It)
    AProc(It.key(), It.value());
}

QList<std::pair<QString, QJsonValue>> TUtils::SuperObjArg(const QJsonObject &AObj) {
  QList<std::pair<QString, QJsonValue>> R;
  SuperObjFor(AObj, [&](const QString &K, const QJsonValue &V) { R.append({K, V}); });
  return R;
}

QJsonObject TUtils::ToJson(const QObject *AValue) {
  QJsonObject R;
  if (!AValue)
    return R;
  const QMetaObject *M = AValue->metaObject();
  for (int I = 0; I < M->propertyCount(); ++I) {
    const QMetaProperty P = M->property(I);
    if (!P.isReadable() || qstrcmp(P.name(), "objectName") == 0)
      continue;
    R.insert(QString::fromLatin1(P.name()), QJsonValue::fromVariant(P.read(AValue)));
  }
  return R;
}

QJsonObject TUtils::ToJson(const QVariantMap &AValue) { return QJsonObject::fromVariantMap(AValue); }

// ---------------------------------------------------------------------------------------
// XML.

namespace {
QDomNode ChildByName(const QDomNode &AParent, const QString &AName) {
  for (QDomNode N = AParent.firstChild(); !N.isNull(); N = N.nextSibling())
    if (N.nodeName() == AName)
      return N;
  return QDomNode();
}
} // namespace

bool TUtils::XmlFindNode(const QDomDocument &XMLDoc, const QString &APath, QDomNode &ANode) {
  const QStringList Names = APath.split(QLatin1Char('\\'));
  QDomNode Current = XMLDoc;
  for (int I = 0; I < Names.size(); ++I) {
    QDomNode Found = ChildByName(Current, Names[I]);
    if (Found.isNull()) {
      ANode = QDomNode();
      // A missing name before the last one: not found.
      return I == Names.size() - 1;
    }
    Current = Found;
  }
  ANode = Current;
  return true;
}

bool TUtils::XmlForEach(const QDomDocument &XMLDoc, const QString &APath,
                        const std::function<void(const QDomNode &ANode)> &AProc) {
  QDomNode Node;
  if (!XmlFindNode(XMLDoc, APath, Node) || Node.isNull())
    return false;
  if (!Node.hasChildNodes()) {
    AProc(Node);
    return true;
  }
  while (!Node.isNull()) {
    AProc(Node);
    Node = Node.nextSibling();
    if (Node.isNull())
      break;
    Node = Node.nextSibling();
  }
  return true;
}

void TUtils::XmlForEach(const QString &XmlFile, const QString &APath,
                        const std::function<void(const QDomNode &ANode)> &AProc) {
  QFile F(XmlFile);
  if (!F.open(QIODevice::ReadOnly))
    return;
  QDomDocument Doc;
  if (!LoadXmlKeepingWhiteSpace(Doc, F.readAll()))
    return;
  XmlForEach(Doc, APath, AProc);
}

bool TUtils::LoadXmlKeepingWhiteSpace(QDomDocument &ADoc, const QByteArray &AText) {
  ADoc = QDomDocument();
  // A new document gets its body with the first node it makes.
  ADoc.createTextNode(QString());
  QXmlStreamReader R(AText);
  R.setNamespaceProcessing(false);
  QDomNode Current = ADoc;
  while (!R.atEnd()) {
    switch (R.readNext()) {
    case QXmlStreamReader::StartDocument:
      if (!R.documentVersion().isEmpty()) {
        QString Decl = QStringLiteral("version=\"%1\"").arg(R.documentVersion().toString());
        if (!R.documentEncoding().isEmpty())
          Decl += QStringLiteral(" encoding=\"%1\"").arg(R.documentEncoding().toString());
        if (R.isStandaloneDocument())
          Decl += QStringLiteral(" standalone=\"yes\"");
        ADoc.appendChild(ADoc.createProcessingInstruction(QStringLiteral("xml"), Decl));
      }
      break;
    case QXmlStreamReader::StartElement: {
      QDomElement E = ADoc.createElement(R.qualifiedName().toString());
      for (const QXmlStreamAttribute &A : R.attributes())
        E.setAttribute(A.qualifiedName().toString(), A.value().toString());
      for (const QXmlStreamNamespaceDeclaration &N : R.namespaceDeclarations())
        E.setAttribute(N.prefix().isEmpty() ? QStringLiteral("xmlns") : QStringLiteral("xmlns:") + N.prefix().toString(),
                       N.namespaceUri().toString());
      Current.appendChild(E);
      Current = E;
      break;
    }
    case QXmlStreamReader::EndElement:
      Current = Current.parentNode();
      break;
    case QXmlStreamReader::Characters:
      if (Current.isDocument())
        break; // white space outside the document element
      if (R.isCDATA())
        Current.appendChild(ADoc.createCDATASection(R.text().toString()));
      else
        Current.appendChild(ADoc.createTextNode(R.text().toString()));
      break;
    case QXmlStreamReader::Comment:
      Current.appendChild(ADoc.createComment(R.text().toString()));
      break;
    case QXmlStreamReader::ProcessingInstruction:
      Current.appendChild(ADoc.createProcessingInstruction(R.processingInstructionTarget().toString(),
                                                           R.processingInstructionData().toString()));
      break;
    case QXmlStreamReader::EntityReference:
      if (!Current.isDocument())
        Current.appendChild(ADoc.createTextNode(R.text().toString()));
      break;
    default:
      break;
    }
  }
  if (R.hasError()) {
    ADoc = QDomDocument();
    return false;
  }
  return true;
}

// ---------------------------------------------------------------------------------------
// Zip.

QString TUtils::ZipErrorText(int ACode) {
  zip_error_t E;
  zip_error_init_with_code(&E, ACode);
  const QString Text = QString::fromUtf8(zip_error_strerror(&E));
  zip_error_fini(&E);
  return Text;
}

namespace {

QString ErrnoText(int AErrno) { return QString::fromLocal8Bit(strerror(AErrno)); }

// A descriptor closed at the end of its scope.
struct TFd {
  int Fd = -1;
  TFd() = default;
  explicit TFd(int AFd) : Fd(AFd) {}
  TFd(const TFd &) = delete;
  TFd &operator=(const TFd &) = delete;
  ~TFd() { Reset(); }
  void Reset(int AFd = -1) {
    if (Fd >= 0)
      ::close(Fd);
    Fd = AFd;
  }
};

// Opens the folder AParts below the folder ADirFd one step at a time (making the missing
// ones when AMake), never through a link: a link that stands at one of them, placed
// there before, would lead the entry out of the target folder. -1 with AWhy when a link,
// a file or an error is in the way.
int OpenFolder(int ADirFd, const QStringList &AParts, bool AMake, QString &AWhy) {
  TFd Dir(::fcntl(ADirFd, F_DUPFD_CLOEXEC, 0));
  if (Dir.Fd < 0) {
    AWhy = ErrnoText(errno);
    return -1;
  }
  for (const QString &Part : AParts) {
    const QByteArray Name = QFile::encodeName(Part);
    if (AMake && ::mkdirat(Dir.Fd, Name.constData(), 0777) != 0 && errno != EEXIST) {
      AWhy = ErrnoText(errno);
      return -1;
    }
    const int Next = ::openat(Dir.Fd, Name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (Next < 0) {
      const int Error = errno;
      struct stat St;
      if (::fstatat(Dir.Fd, Name.constData(), &St, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(St.st_mode))
        AWhy = QStringLiteral("yolundaki \"%1\" bir bağlantı (symlink); bağlantı izlenmez, yazılmadı").arg(Part);
      else
        AWhy = ErrnoText(Error);
      return -1;
    }
    Dir.Reset(Next);
  }
  const int Result = Dir.Fd;
  Dir.Fd = -1;
  return Result;
}

// Extracts the entries matching the masks into AFolder. The answer is 0, or the archive
// library's error code of opening the archive (AOpened false) or of the first entry that
// could not be written; AError (when given) gets the text of that failure.
//
// Every entry is written through descriptors of the target folder and of its folders,
// opened without following links, under a temporary name that is then renamed into
// place: a link that already stands at an entry's name is replaced by the entry (the
// place it points to is left alone), and one that stands at a folder on the entry's way
// stops that entry.
int ZipExtractEntries(const QString &AZipFile, const QString &AFolder, const QString &AExtractType, int AOpt,
                      const QString &APassword, bool &AOpened, const TZipProgress &AProgress = {},
                      QString *AError = nullptr, qint64 AMaxBytes = 0) {
  AOpened = false;
  auto Failed = [AError](int ACode, const QString &AText) {
    if (AError && AError->isEmpty())
      *AError = AText;
    return ACode;
  };
  if (!FileExists(AZipFile))
    return Failed(ZIP_ER_NOENT, AZipFile + QStringLiteral(": ") + TUtils::ZipErrorText(ZIP_ER_NOENT));
  int Err = 0;
  zip_t *Zip = zip_open(QFile::encodeName(AZipFile).constData(), ZIP_RDONLY, &Err);
  if (!Zip)
    return Failed(Err ? Err : ZIP_ER_OPEN,
                  AZipFile + QStringLiteral(": ") + TUtils::ZipErrorText(Err ? Err : ZIP_ER_OPEN));
  AOpened = true;
  if (!APassword.isEmpty())
    zip_set_default_password(Zip, APassword.toUtf8().constData());
  std::vector<QRegularExpression> Masks;
  for (const QString &M : AExtractType.split(QLatin1Char(','), Qt::SkipEmptyParts))
    if (!M.trimmed().isEmpty())
      Masks.emplace_back(QRegularExpression::wildcardToRegularExpression(M.trimmed()),
                         QRegularExpression::CaseInsensitiveOption);
  const QDir Target(AFolder);
  Target.mkpath(QStringLiteral("."));
  const QString Root = QDir::cleanPath(Target.absolutePath());
  // The target folder itself is the caller's choice: a link naming it is followed.
  const TFd RootFd(::open(QFile::encodeName(Root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (RootFd.Fd < 0) {
    const int Code = Failed(ZIP_ER_WRITE, Root + QStringLiteral(": ") + ErrnoText(errno));
    zip_close(Zip);
    return Code;
  }
  int Result = 0;
  const zip_int64_t Count = zip_get_num_entries(Zip, 0);
  qint64 Total = 0, Done = 0;
  if (AProgress)
    for (zip_int64_t I = 0; I < Count; ++I) {
      zip_stat_t St;
      if (zip_stat_index(Zip, zip_uint64_t(I), 0, &St) == 0 && (St.valid & ZIP_STAT_SIZE))
        Total += qint64(St.size);
    }
  for (zip_int64_t I = 0; I < Count; ++I) {
    zip_stat_t St;
    if (zip_stat_index(Zip, zip_uint64_t(I), 0, &St) != 0 || !(St.valid & ZIP_STAT_NAME))
      continue;
    const QString Name = QString::fromUtf8(St.name).replace(QLatin1Char('\\'), QLatin1Char('/'));
    const bool IsDir = Name.endsWith(QLatin1Char('/'));
    const QString FileName = QFileInfo(IsDir ? Name.chopped(1) : Name).fileName();
    if (!Masks.empty() && !IsDir) {
      bool Match = false;
      for (const QRegularExpression &Re : Masks) {
        if (Re.match(Name).hasMatch() || Re.match(FileName).hasMatch()) {
          Match = true;
          break;
        }
      }
      if (!Match)
        continue;
    }
    const QString Relative = (AOpt & UtilsU::ExtrDirNames) ? Name : FileName;
    const QString Path = QDir::cleanPath(Root + QLatin1Char('/') + Relative);
    // Entries naming a place outside the folder ("../", absolute names) are not written.
    if (QDir::isAbsolutePath(Name) || !(Path == Root || Path.startsWith(Root + QLatin1Char('/'))))
      continue;
    QStringList Parts = Path.mid(Root.size() + 1).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString Why;
    if (IsDir) {
      if (AOpt & UtilsU::ExtrDirNames) {
        const TFd Folder(OpenFolder(RootFd.Fd, Parts, true, Why));
        if (Folder.Fd < 0 && !Result)
          Result = Failed(ZIP_ER_WRITE, Name + QStringLiteral(": ") + Why);
      }
      continue;
    }
    if (Parts.isEmpty())
      continue;
    const QByteArray Base = QFile::encodeName(Parts.takeLast());
    const TFd Folder(OpenFolder(RootFd.Fd, Parts, true, Why));
    if (Folder.Fd < 0) {
      if (!Result)
        Result = Failed(ZIP_ER_WRITE, Name + QStringLiteral(": ") + Why);
      continue;
    }
    // What stands at the entry's name (a link counts, whatever it points to).
    struct stat Old;
    const bool Exists = ::fstatat(Folder.Fd, Base.constData(), &Old, AT_SYMLINK_NOFOLLOW) == 0;
    if (Exists && !(AOpt & UtilsU::ExtrOverWrite))
      continue;
    if (Exists && S_ISDIR(Old.st_mode)) {
      if (!Result)
        Result = Failed(ZIP_ER_WRITE, Name + QStringLiteral(": ") + ErrnoText(EISDIR));
      continue;
    }
    zip_file_t *ZF = zip_fopen_index(Zip, zip_uint64_t(I), 0);
    if (!ZF) {
      const int Code = zip_error_code_zip(zip_get_error(Zip));
      if (!Result)
        Result = Failed(Code, Name + QStringLiteral(": ") + QString::fromUtf8(zip_strerror(Zip)));
      continue;
    }
    // The temporary file beside it, made new (never an existing file or link).
    QByteArray Temp;
    TFd Out;
    for (int Try = 0; Try < 100 && Out.Fd < 0; ++Try) {
      Temp = ".dkzip-" + QByteArray::number(QRandomGenerator::global()->generate64(), 16);
      Out.Reset(::openat(Folder.Fd, Temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
      if (Out.Fd < 0 && errno != EEXIST)
        break;
    }
    const bool Created = Out.Fd >= 0;
    bool Ok = Created;
    QString WriteError = Ok ? QString() : ErrnoText(errno);
    // A file it replaces keeps its permissions (a program stays executable).
    if (Ok && Exists && S_ISREG(Old.st_mode))
      ::fchmod(Out.Fd, Old.st_mode & 07777);
    char Buffer[65536];
    zip_int64_t N = 0;
    bool TooLarge = false;
    while (Ok && (N = zip_fread(ZF, Buffer, sizeof Buffer)) > 0) {
      // The bound counts what the entries really hold, not the sizes they declare.
      if (AMaxBytes > 0 && Done + N > AMaxBytes) {
        Ok = false;
        TooLarge = true;
        break;
      }
      for (zip_int64_t Written = 0; Ok && Written < N;) {
        const ssize_t W = ::write(Out.Fd, Buffer + Written, size_t(N - Written));
        if (W < 0 && errno == EINTR)
          continue;
        Ok = W > 0;
        if (Ok)
          Written += W;
        else
          WriteError = ErrnoText(errno);
      }
      if (!Ok)
        break;
      Done += N;
      if (AProgress)
        AProgress(Done, Total);
    }
    if (Ok && N < 0)
      Ok = false;
    if (Ok && ::fsync(Out.Fd) != 0) {
      Ok = false;
      WriteError = ErrnoText(errno);
    }
    if (Out.Fd >= 0 && ::close(Out.Fd) != 0 && Ok) {
      Ok = false;
      WriteError = ErrnoText(errno);
    }
    Out.Fd = -1;
    bool Skipped = false;
    if (Ok) {
      // Into place: a link at the name is replaced, not followed. Without overwrite a
      // file that came meanwhile stays.
      int Moved = 0;
      if (AOpt & UtilsU::ExtrOverWrite) {
        Moved = ::renameat(Folder.Fd, Temp.constData(), Folder.Fd, Base.constData());
      } else {
        Moved = ::renameat2(Folder.Fd, Temp.constData(), Folder.Fd, Base.constData(), RENAME_NOREPLACE);
        if (Moved != 0 && (errno == EINVAL || errno == ENOSYS)) {
          // A file system without the exclusive rename: looked at, then renamed.
          struct stat Now;
          if (::fstatat(Folder.Fd, Base.constData(), &Now, AT_SYMLINK_NOFOLLOW) == 0)
            errno = EEXIST;
          else
            Moved = ::renameat(Folder.Fd, Temp.constData(), Folder.Fd, Base.constData());
        }
        Skipped = Moved != 0 && errno == EEXIST;
      }
      if (Moved != 0 && !Skipped) {
        Ok = false;
        WriteError = ErrnoText(errno);
      }
    }
    if (TooLarge) {
      Result = UtilsU::ZipErTooLarge;
      if (AError)
        *AError = Name + QStringLiteral(": ") + QString::number(AMaxBytes);
    } else if (!Ok && !Result)
      Result = N < 0 ? Failed(zip_error_code_zip(zip_file_get_error(ZF)),
                              Name + QStringLiteral(": ") + QString::fromUtf8(zip_file_strerror(ZF)))
                     : Failed(ZIP_ER_WRITE, Name + QStringLiteral(": ") + WriteError);
    zip_fclose(ZF);
    if (Created && (!Ok || Skipped))
      ::unlinkat(Folder.Fd, Temp.constData(), 0);
    if (TooLarge)
      break;
  }
  zip_close(Zip);
  return Result;
}

} // namespace

bool TUtils::ZipUnpack(const QString &AZipFile, const QString &AFolder, const QString &AExtractType, int AOpt) {
  bool Opened = false;
  ZipExtractEntries(AZipFile, AFolder, AExtractType, AOpt, QString(), Opened);
  return Opened;
}

int TUtils::ZipExtract(const QString &AZipFile, const QString &AFolder, const QString &APassword, int AOpt) {
  bool Opened = false;
  return ZipExtractEntries(AZipFile, AFolder, QStringLiteral("*"), AOpt, APassword, Opened);
}

int TUtils::ZipExtract(const QString &AZipFile, const QString &AFolder, const QString &APassword, int AOpt,
                       const TZipProgress &AProgress, QString *AError, qint64 AMaxBytes) {
  if (AError)
    AError->clear();
  bool Opened = false;
  return ZipExtractEntries(AZipFile, AFolder, QStringLiteral("*"), AOpt, APassword, Opened, AProgress, AError,
                           AMaxBytes);
}

// ---------------------------------------------------------------------------------------

QStringList SplitToArray(const QString &AText, const QString &ASeparator, bool AAllowEmpty) {
  if (AText.isEmpty())
    return {};
  QStringList Parts = ASeparator.isEmpty() ? QStringList{AText} : AText.split(ASeparator);
  if (AAllowEmpty) {
    if (!Parts.isEmpty() && Parts.last().isEmpty())
      Parts.removeLast();
  } else {
    Parts.removeAll(QString());
  }
  for (QString &P : Parts)
    P = Trim(P);
  return Parts;
}

TDateTime StrToDateTimeFmt(const QString &AText, const QString &ADateFormat, QChar ADateSeparator) {
  TFormatSettings F = TFormatSettings::Create();
  if (!ADateFormat.isEmpty())
    F.ShortDateFormat = ADateFormat;
  if (!ADateSeparator.isNull())
    F.DateSeparator = ADateSeparator;
  TDateTime V = 0;
  return TryStrToDateTime(AText, V, F) ? V : 0;
}
