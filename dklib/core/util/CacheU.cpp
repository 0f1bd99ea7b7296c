#include "dklib/core/util/CacheU.h"

#include "platform/rtl/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QSaveFile>
#include <algorithm>
#include <limits>

namespace {

const QByteArray Utf8Bom("\xEF\xBB\xBF");

QString DefaultCacheFileName() {
  QString Base;
  if (QCoreApplication::instance())
    Base = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
  if (Base.isEmpty())
    Base = QCoreApplication::applicationName();
  if (Base.isEmpty())
    Base = QStringLiteral("Misafira");
  return ProgramFolder() + Base + ".json";
}

QJsonValue VariantToJson(const Variant &V) {
  if (VarIsClear(V))
    return QJsonValue(QJsonValue::Null);
  switch (V.typeId()) {
  case QMetaType::Bool:
    return V.toBool();
  case QMetaType::Int:
  case QMetaType::UInt:
  case QMetaType::Long:
  case QMetaType::LongLong:
  case QMetaType::Short:
  case QMetaType::UShort:
  case QMetaType::Char:
  case QMetaType::SChar:
  case QMetaType::UChar:
    return QJsonValue(V.toLongLong());
  case QMetaType::ULong:
  case QMetaType::ULongLong: {
    const qulonglong U = V.toULongLong();
    if (U <= qulonglong(std::numeric_limits<qint64>::max()))
      return QJsonValue(qint64(U));
    return QJsonValue(double(U));
  }
  case QMetaType::Double:
  case QMetaType::Float:
    return V.toDouble();
  default:
    return V.toString();
  }
}

// Puts AValue at the member path AParts[AIndex..] of AObject, creating the nested
// objects on the way (a plain value standing in the way gives place to an object).
void PutAtPath(QJsonObject &AObject, const QStringList &AParts, int AIndex, const QJsonValue &AValue) {
  const QString &Name = AParts.at(AIndex);
  if (AIndex == AParts.size() - 1) {
    AObject.insert(Name, AValue);
    return;
  }
  QJsonObject Child = AObject.value(Name).toObject();
  PutAtPath(Child, AParts, AIndex + 1, AValue);
  AObject.insert(Name, Child);
}

// Adds the members of AObject to ADic with their dotted keys.
void Flatten(const QJsonObject &AObject, const QString &APrefix, QHash<QString, Variant> &ADic) {
  for (auto It = AObject.constBegin(); It != AObject.constEnd(); ++It) {
    const QString Key = APrefix.isEmpty() ? It.key() : APrefix + '.' + It.key();
    const QJsonValue V = It.value();
    switch (V.type()) {
    case QJsonValue::Object:
      Flatten(V.toObject(), Key, ADic);
      break;
    case QJsonValue::Bool:
      ADic.insert(Key, V.toBool());
      break;
    case QJsonValue::Double: {
      // Whole numbers come back as 64-bit integers, the rest as floating numbers.
      const QVariant N = V.toVariant();
      if (N.typeId() == QMetaType::LongLong)
        ADic.insert(Key, N.toLongLong());
      else
        ADic.insert(Key, V.toDouble());
      break;
    }
    case QJsonValue::String:
      ADic.insert(Key, V.toString());
      break;
    default: // null, arrays, undefined
      break;
    }
  }
}

// The file's object, or an empty object when it is missing or not a JSON object.
bool ReadJsonFile(const QString &AFileName, QJsonObject &AObject) {
  QFile F(AFileName);
  if (!F.open(QIODevice::ReadOnly))
    return false;
  QByteArray Data = F.readAll();
  if (Data.startsWith(Utf8Bom))
    Data.remove(0, Utf8Bom.size());
  QJsonParseError Err;
  const QJsonDocument Doc = QJsonDocument::fromJson(Data, &Err);
  if (Err.error != QJsonParseError::NoError || !Doc.isObject())
    return false;
  AObject = Doc.object();
  return true;
}

QStringList PathParts(const QString &APath) { return APath.split('.', Qt::SkipEmptyParts); }

} // namespace

TCacheVariant::TCacheVariant(bool ASave) : TCacheBase<QString, Variant>(ASave) {
  FFileName = DefaultCacheFileName();
}

TCacheVariant::~TCacheVariant() {
  if (FAutoSave) {
    try {
      SaveFile();
    } catch (...) {
      // A cache that cannot be written at the end is lost; nothing else to do here.
    }
  }
}

std::shared_ptr<TCacheVariant> TCacheVariant::New() { return std::make_shared<TCacheVariant>(false); }

void TCacheVariant::SaveFile(const QString &AFileName, const QString &APath) {
  // Sorted keys give the same file for the same entries.
  QStringList Keys = FDic.keys();
  std::sort(Keys.begin(), Keys.end());
  QJsonObject Entries;
  for (const QString &Key : Keys) {
    const QStringList Parts = PathParts(Key);
    if (Parts.isEmpty())
      continue;
    PutAtPath(Entries, Parts, 0, VariantToJson(FDic.value(Key)));
  }

  QJsonObject Root;
  const QStringList Path = PathParts(APath);
  if (Path.isEmpty()) {
    Root = Entries;
  } else {
    ReadJsonFile(AFileName, Root);
    PutAtPath(Root, Path, 0, Entries);
  }

  const QFileInfo Info(AFileName);
  QDir().mkpath(Info.absolutePath());
  QSaveFile F(AFileName);
  if (!F.open(QIODevice::WriteOnly))
    return;
  F.write(Utf8Bom);
  F.write(QJsonDocument(Root).toJson(QJsonDocument::Compact));
  F.commit();
}

void TCacheVariant::LoadFile(const QString &AFileName, const QString &APath) {
  QJsonObject Root;
  if (!ReadJsonFile(AFileName, Root))
    return;
  QJsonObject Node = Root;
  for (const QString &Part : PathParts(APath)) {
    const QJsonValue V = Node.value(Part);
    if (!V.isObject())
      return;
    Node = V.toObject();
  }
  Flatten(Node, QString(), FDic);
}

namespace {

struct TDefaultCacheHolder {
  std::shared_ptr<TCacheVariant> Cache;
  ~TDefaultCacheHolder() { Cache.reset(); }
};

TDefaultCacheHolder &Holder() {
  static TDefaultCacheHolder H;
  return H;
}

void ReleaseAtAppEnd() { ReleaseDefaultCache(); }

} // namespace

std::shared_ptr<TVariantCache> DefaultCache() {
  TDefaultCacheHolder &H = Holder();
  if (!H.Cache) {
    H.Cache = std::make_shared<TCacheVariant>(true);
    // The end of the application object is the program's end; the holder's own end
    // covers programs without one.
    static bool Registered = false;
    if (!Registered && QCoreApplication::instance()) {
      qAddPostRoutine(ReleaseAtAppEnd);
      Registered = true;
    }
  }
  return H.Cache;
}

void ReleaseDefaultCache() {
  // Saving happens when the last reference goes (the cache's destructor).
  Holder().Cache.reset();
}
