// Web requests, URL and form encodings, JSON and XML routines, the integrator code
// words, opening web addresses and the start of the version check.
#include "dklib/core/general/DkGenelU.h"

#include "dklib/core/data/DkMemoryDataU.h"
#include "dklib/core/general/DkSurumKontrolBase.h"
#include "dklib/core/util/DkXMLU.h"
#include "platform/db/Fields.h"
#include "platform/net/IdHTTP.h"
#include "platform/rtl/CodePage.h"
#include "platform/vcl/Application.h"
#include "platform/win/Shell.h"

#include <QDomDocument>
#include <QDomElement>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QUrl>

#include <memory>

// The maker lives in a function-local static handed out by reference, so it is built on the first
// call and callers can assign to it. WebdeSurumKontrol returns false while it is empty.
TDkSurumKontrolMaker &DkSurumKontrolMaker() {
  static TDkSurumKontrolMaker Maker;
  return Maker;
}

namespace {

// The client of one request: redirects followed, "no-cache", the time-out to connect
// and to wait for data.
void NoCacheClient(TIdHTTP &H, int ATimeOut) {
  // HTTPGetData and HTTPPostData share these settings; PostDataToServer configures its own client.
  H.HandleRedirects = true;
  H.ConnectTimeout = ATimeOut;
  H.ReadTimeout = ATimeOut;
  H.CustomHeaders = {{"Pragma", "no-cache"}, {"Cache-Control", "no-cache"}};
}

} // namespace

QString TDkGenelCmp::HTTPGetData(const QString &AUrl, bool /*ASSL*/, int ATimeOut) {
  TIdHTTP H;
  NoCacheClient(H, ATimeOut);
  return H.Get(AUrl);
}

QString TDkGenelCmp::HTTPPostData(const QString &AUrl, const QString &ABody, bool /*ASSL*/, int ATimeOut) {
  TIdHTTP H;
  NoCacheClient(H, ATimeOut);
  H.ContentType = "text/plain; charset=utf-8";
  return H.Post(AUrl, ABody.toUtf8());
}

// Each field is split at its first "=", so "a=b=c" is sent as name "a" with value "b=c"; without
// "=" the whole item becomes the value of an unnamed part. Request failures come back as text
// starting with CONNECTIONERROR, whereas HTTPPostData lets the exception reach its caller.
QString TDkGenelCmp::PostDataToServer(const QString &AUrl, const QStringList &AFields, bool /*ASSL*/) {
  QList<Net::THttpFormPart> Parts;
  for (const QString &Item : AFields) {
    const qsizetype Eq = Item.indexOf(QLatin1Char('='));
    const QString Name = Eq < 0 ? QString() : Item.left(Eq);
    const QString Value = Eq < 0 ? Item : Item.mid(Eq + 1);
    // "file_" anywhere in the name turns the value into a path to upload. A path that is not an
    // existing file drops that part silently, and the remaining fields are still posted.
    if (Name.contains(QLatin1String("file_"))) {
      if (QFileInfo(Value).isFile())
        Parts << Net::THttpFormPart{Name.toUtf8(), {}, Value};
      continue;
    }
    Parts << Net::THttpFormPart{Name.toUtf8(), Value.toUtf8(), {}};
  }
  QString Result;
  try {
    TIdHTTP H;
    H.HandleRedirects = true;
    H.ConnectTimeout = 10000;
    Result = H.Post(AUrl, Parts);
  } catch (const Exception &E) {
    Result = QStringLiteral("CONNECTIONERROR") + E.Message;
  }
  // Runs on the error text as well as on a server reply.
  return Result.replace(QLatin1String("<br>"), QLatin1String("\r\n"));
}

// Escapes the Windows-1254 bytes rather than UTF-8: "ş" is byte FE and gives "%FE", a space gives
// "+", and a real plus gives "%2B". HttpDecode reverses this, while UrlDecode leaves "+" as it is.
QString TDkGenelCmp::HttpEncode(const QString &Text) {
  static const QByteArray Kept = "*@._-$!'()";
  const QByteArray Bytes = StringToCp1254(Text);
  QString R;
  for (const char C : Bytes) {
    const uchar U = uchar(C);
    if ((U >= 'a' && U <= 'z') || (U >= 'A' && U <= 'Z') || (U >= '0' && U <= '9') || Kept.contains(C))
      R += QLatin1Char(C);
    else if (C == ' ')
      R += QLatin1Char('+');
    else
      R += QStringLiteral("%%1").arg(uint(U), 2, 16, QLatin1Char('0')).toUpper();
  }
  return R;
}

// Collects raw bytes first and converts them from Windows-1254 at the end. An incomplete or
// non-hex escape is kept literally, so "%4" at the end of the text stays "%4".
QString TDkGenelCmp::HttpDecode(const QString &Text) {
  const QByteArray In = Text.toLatin1();
  QByteArray Bytes;
  for (qsizetype I = 0; I < In.size(); ++I) {
    const char C = In.at(I);
    if (C == '+') {
      Bytes += ' ';
    } else if (C == '%' && I + 2 < In.size()) {
      bool Ok = false;
      const int V = In.mid(I + 1, 2).toInt(&Ok, 16);
      if (Ok) {
        Bytes += char(V);
        // Skips the two hex digits just used; the loop's own step passes the percent sign.
        I += 2;
      } else {
        Bytes += C;
      }
    } else {
      Bytes += C;
    }
  }
  return Cp1254ToString(Bytes);
}

// Works on UTF-8, so "ş" becomes "%C5%9F" and a space "%20", unlike HttpEncode.
QString TDkGenelCmp::UrlEncode(const QString &Text) { return QString::fromLatin1(QUrl::toPercentEncoding(Text)); }

QString TDkGenelCmp::UrlDecode(const QString &Text) {
  const QByteArray Bytes = QByteArray::fromPercentEncoding(Text.toUtf8());
  // Accepts escapes from either encoder: "%C5%9F" is valid UTF-8 and "%FE" is not, yet both decode
  // to "ş".
  return IsValidUtf8(Bytes) ? QString::fromUtf8(Bytes) : Cp1254ToString(Bytes);
}

// Walks the dotted path one object at a time: "a.b" in {"a":{"b":5}} gives "5". Missing names,
// null values and steps into anything but an object give an empty string, so array elements cannot
// be addressed. Text that fails to parse throws.
QString TDkGenelCmp::JsonValue(const QString &AJsonValue, const QString &AName) {
  QJsonParseError Error;
  const QJsonDocument Doc = QJsonDocument::fromJson(AJsonValue.toUtf8(), &Error);
  if (Error.error != QJsonParseError::NoError)
    throw Exception(Error.errorString());
  QJsonValue V = Doc.isObject() ? QJsonValue(Doc.object()) : QJsonValue(Doc.array());
  for (const QString &Part : AName.split(QLatin1Char('.'))) {
    if (!V.isObject())
      return QString();
    V = V.toObject().value(Part);
  }
  switch (V.type()) {
  case QJsonValue::String: return V.toString();
  case QJsonValue::Bool: return V.toBool() ? QStringLiteral("true") : QStringLiteral("false");
  case QJsonValue::Double:
    // Lets Qt format the number by wrapping it in a one-element array: 5 is written as "[5]", then
    // the two brackets are cut off.
    return QString::fromUtf8(QJsonDocument(QJsonArray{V}).toJson(QJsonDocument::Compact).mid(1).chopped(1));
  case QJsonValue::Object: return QString::fromUtf8(QJsonDocument(V.toObject()).toJson(QJsonDocument::Compact));
  case QJsonValue::Array: return QString::fromUtf8(QJsonDocument(V.toArray()).toJson(QJsonDocument::Compact));
  default: return QString();
  }
}

// Plain text replacement instead of parsing: {"a":"1","b":"2"} becomes the lines a=1 and b=2. It
// suits flat objects only, because colons and commas inside values are replaced too.
std::unique_ptr<TStringList> TDkGenelCmp::ParseSimpleJson(const QString &JsonStr) {
  QString T = JsonStr;
  T.remove(QLatin1Char('{')).remove(QLatin1Char('}')).remove(QLatin1Char('"'));
  T.replace(QLatin1Char(':'), QLatin1Char('=')).replace(QLatin1Char(','), QLatin1String("\r\n"));
  auto L = std::make_unique<TStringList>();
  L->SetText(T);
  return L;
}

// Expects list, row and cell elements nested below the parent. An empty NodeName leaves everything
// untouched, LastXMLFile included. The missing-file exception is raised before the try block and
// therefore reaches the caller; later errors do not.
void TDkGenelCmp::CreateXMLToDataSet(TDkXML *XMLDoc, const QString &XMLName, TDkMemoryData *DataSet,
                                     const QString &ParentNodeName, const QString &NodeName, QString &LastXMLFile) {
  if (NodeName.isEmpty())
    return;
  // 1. The file must be there.
  if (!QFileInfo::exists(XMLName))
    throw Exception(QStringLiteral("Gerekli XML dosyası bulunamadı.\r\nRequired XML file not found.\r\n\"%1\"")
                        .arg(XMLName));
  try {
    // 2. The document, and the dataset without fields.
    XMLDoc->LoadFromFile(XMLName);
    DataSet->Close();
    // The old columns must go first, since the new ones are added from the cell names of this
    // file.
    DataSet->FieldDefs().Clear();
    // 3. The parent and the list node.
    const QDomElement Root = XMLDoc->XMLDoc().documentElement();
    // The parent may be the root itself or a direct child of it; deeper levels are not searched.
    const QDomElement Parent = Root.tagName() == ParentNodeName ? Root : Root.firstChildElement(ParentNodeName);
    const QDomElement List = Parent.isNull() ? QDomElement() : Parent.firstChildElement(NodeName);
    if (!List.isNull()) {
      // 4. The columns: the cell names in the order first met, with their longest text.
      QStringList Names;
      QList<int> Sizes;
      for (QDomElement Row = List.firstChildElement(); !Row.isNull(); Row = Row.nextSiblingElement())
        for (QDomElement Cell = Row.firstChildElement(); !Cell.isNull(); Cell = Cell.nextSiblingElement()) {
          qsizetype I = Names.indexOf(Cell.tagName());
          if (I < 0) {
            Names << Cell.tagName();
            // Starting at 1 keeps a usable width for a column whose cells are all empty. With the
            // texts "Ali" and "Mehmet" the size grows to 6.
            Sizes << 1;
            I = Names.size() - 1;
          }
          Sizes[I] = qMax(Sizes[I], int(Cell.text().size()));
        }
      // 5. One text field per column, one record per row.
      for (qsizetype I = 0; I < Names.size(); ++I)
        DataSet->FieldDefs().Add(Names[I], ftString, Sizes[I]);
      // Needs the complete column list, which is why the rows are walked twice: once to measure,
      // once to fill.
      DataSet->CreateDataSet();
      for (QDomElement Row = List.firstChildElement(); !Row.isNull(); Row = Row.nextSiblingElement()) {
        DataSet->Append();
        // A row may lack some cells; their fields are simply not assigned.
        for (QDomElement Cell = Row.firstChildElement(); !Cell.isNull(); Cell = Cell.nextSiblingElement())
          DataSet->FieldByName(Cell.tagName())->SetAsString(Cell.text());
        DataSet->Post();
      }
      DataSet->First();
    }
  } catch (const std::exception &) {
    // 6. Errors of the steps above are swallowed.
  }
  try {
    // Reached with a closed dataset when, for example, the list node was not found. A failing Open
    // is ignored too.
    if (!DataSet->Active())
      DataSet->Open();
  } catch (const std::exception &) {
  }
  // Set even when loading failed, so it records the last request and not a success. The folder is
  // left out: "x.xml" with parent P and node N gives "x.xml_P_N".
  LastXMLFile = QFileInfo(XMLName).fileName() + QLatin1Char('_') + ParentNodeName + QLatin1Char('_') + NodeName;
}

QString TDkGenelCmp::EDevletEntegratorStr(int AIntegratorIndex) {
  switch (AIntegratorIndex) {
  case 1: return QStringLiteral("DTP");
  case 2: return QStringLiteral("EDM");
  case 3: return QStringLiteral("IZIBIZ");
  case 4: return QStringLiteral("QNB");
  case 5: return QStringLiteral("SUPER");
  default: return QString();
  }
}

void TDkGenelCmp::WebTo(const QString &Adress) { ShellExecuteEx(Adress, QString(), 1, QStringLiteral("OPEN")); }

bool TDkGenelCmp::WebdeSurumKontrol(const QString &aProgKodu, const QString &aProgAdi, const QString &aVersiyon) {
  if (!DkSurumKontrolMaker())
    return false;
  QWidget *Main = Application ? Application->MainForm() : nullptr;
  // The main form becomes the constructor argument only if it is also a TComponent; otherwise, or
  // without a main form, null is passed. The checker is destroyed when this method returns.
  std::unique_ptr<TDkSurumKontrolBase> S(DkSurumKontrolMaker()(dynamic_cast<TComponent *>(Main)));
  if (!S)
    return false;
  // The checker gets all its inputs through these fields, so they must be filled before Execute
  // runs.
  S->DkGenel = this;
  S->Caption = Main ? Main->windowTitle() : QString();
  S->SaveFileName = IniDizini() + QStringLiteral("Vers.dkk");
  S->ProgName = aProgAdi;
  S->ProgKod = aProgKodu;
  S->ProgVers = aVersiyon;
  return S->Execute(true);
}
