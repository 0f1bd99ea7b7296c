/*
 * Moves setting values between an enciphered text file and program variables reached through
 * untyped pointers, and opens their list by hot key. SetFileName reads the file into FLines and
 * OgeYukle pushes each line into its variable; an item added later loads from the same FLines, so
 * file name and items may come in either order. SaveStore goes the other way and rebuilds FLines
 * from the variables. The hot key travels as posted messages: the first instance to answer opens
 * the prompt, the others join a program-wide list meanwhile, and that list is walked once the
 * prompt closes.
 */
#include "dklib/ZenvaraSirketGenel/DkAdminUserU.h"

#include "dklib/ZenvaraSirketGenel/DkAdminUserStoreListU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/core/util/UtilsU.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/ProgramFolder.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/vcl/Application.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

using namespace DkAdminUser;

namespace {

// Program-wide: the instances whose hot key is installed, the instances that answer the
// current key press, whether the access-code prompt is open, the code entered last, and
// the application's short-cut handler found when the first instance installed its own.
std::vector<TDkAdminUser *> &KuruluDepolar() {
  // Built on the first call, so its use does not depend on the order in which other statics are
  // initialised.
  static std::vector<TDkAdminUser *> L;
  return L;
}
std::vector<TDkAdminUser *> &CevapVerenler() {
  static std::vector<TDkAdminUser *> L;
  return L;
}
bool GirisAcik = false;
QString GirilenKod;
bool FiltreKurulu = false;
TShortCutEvent OncekiKisayol;

QString SatirSonlariniKodla(QString S) {
  // The pair must go first: "a\r\nb" becomes "a^Mb", while replacing the single characters first
  // would give "a^M^Mb". OgeYukle turns each mark back into "\r\n", so a lone "\n" returns as a
  // pair.
  S.replace(QStringLiteral("\r\n"), QStringLiteral("^M"));
  S.replace(QLatin1Char('\r'), QStringLiteral("^M"));
  S.replace(QLatin1Char('\n'), QStringLiteral("^M"));
  return S;
}

} // namespace

// ---------------------------------------------------------------------------------------
// TDkStoreCollectionItem

QVariant TDkStoreCollectionItem::GetValue() const {
  if (!FPVar)
    return QVariant();
  // Precondition: FPVar points to a living object of exactly the type FVarType names (QString,
  // bool, qint32, qint64 or double); the casts here and in SetValue cannot check it.
  switch (FVarType) {
  case auVtString:
    return *static_cast<QString *>(FPVar);
  case auVtBoolean:
    return *static_cast<bool *>(FPVar);
  case auVtInteger:
    return *static_cast<qint32 *>(FPVar);
  case auVtInt64:
    return *static_cast<qint64 *>(FPVar);
  case auVtExtended:
    return *static_cast<double *>(FPVar);
  }
  return QVariant();
}

void TDkStoreCollectionItem::SetValue(const QVariant &AValue) {
  if (!FPVar)
    return;
  // The trimmed text serves the Boolean and number cases; a text setting takes AValue with its
  // blanks.
  const QString T = AValue.toString().trimmed();
  bool Ok = false;
  switch (FVarType) {
  case auVtString:
    *static_cast<QString *>(FPVar) = AValue.toString();
    break;
  case auVtBoolean:
    // Tried in this order: a real Boolean, the two words, then a whole number. "2" gives true, "0"
    // gives false, and "abc" leaves the variable as it is.
    if (AValue.typeId() == QMetaType::Bool)
      *static_cast<bool *>(FPVar) = AValue.toBool();
    else if (T.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
      *static_cast<bool *>(FPVar) = true;
    else if (T.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
      *static_cast<bool *>(FPVar) = false;
    else if (const qint64 N = T.toLongLong(&Ok); Ok)
      *static_cast<bool *>(FPVar) = N != 0;
    break;
  case auVtInteger:
    // A number outside the 32-bit range also clears Ok: "3000000000" leaves the variable unchanged
    // instead of wrapping.
    if (const int N = T.toInt(&Ok); Ok)
      *static_cast<qint32 *>(FPVar) = N;
    break;
  case auVtInt64:
    if (const qint64 N = T.toLongLong(&Ok); Ok)
      *static_cast<qint64 *>(FPVar) = N;
    break;
  case auVtExtended: {
    QString D = T;
    D.replace(QLatin1Char(','), QLatin1Char('.'));
    if (const double N = D.toDouble(&Ok); Ok)
      *static_cast<double *>(FPVar) = N;
    break;
  }
  }
}

QString TDkStoreCollectionItem::ValueText(const QVariant &AValue, TauVarType AType) {
  if (!AValue.isValid())
    return QString();
  switch (AType) {
  case auVtBoolean: {
    const QString T = AValue.toString().trimmed();
    const bool B = AValue.typeId() == QMetaType::Bool ? AValue.toBool()
                                                      : T.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
                                                            (T.toLongLong() != 0);
    return B ? QStringLiteral("True") : QStringLiteral("False");
  }
  case auVtExtended:
    // Fifteen significant digits hide binary rounding: the sum 0.1 + 0.2 is written "0.3". A value
    // that is not a double, such as text typed by the user, passes unchanged.
    if (AValue.typeId() == QMetaType::Double)
      return QString::number(AValue.toDouble(), 'g', 15);
    return AValue.toString();
  default:
    return AValue.toString();
  }
}

QString TDkStoreCollectionItem::GetDisplayName() const {
  return FName.isEmpty() ? QStringLiteral("<.....>") : FName;
}

// ---------------------------------------------------------------------------------------
// TDkStoreCollection

TDkStoreCollectionItem *TDkStoreCollection::FindItem(const QString &AItemName) const {
  // The name is compared untrimmed although SetItemName stores names trimmed: " A" does not find
  // "A". Add therefore probes with SetItemName as well.
  for (auto I = FItems.rbegin(); I != FItems.rend(); ++I)
    if ((*I)->FName.compare(AItemName, Qt::CaseInsensitive) == 0)
      return I->get();
  return nullptr;
}

TDkStoreCollectionItem *TDkStoreCollection::Add() {
  // The collection owns the item. The returned pointer survives later growth, because the vector
  // moves only the owning pointers, and it ends with Clear, Assign or the collection itself.
  FItems.push_back(std::make_unique<TDkStoreCollectionItem>());
  return FItems.back().get();
}

TDkStoreCollectionItem *TDkStoreCollection::Insert(int AIndex) {
  // An index out of range is pulled in: -1 inserts at the front, one past Count() appends.
  AIndex = std::clamp(AIndex, 0, Count());
  return FItems.insert(FItems.begin() + AIndex, std::make_unique<TDkStoreCollectionItem>())->get();
}

void TDkStoreCollection::SetItemName(TDkStoreCollectionItem *AItem, const QString &AName) {
  const QString N = AName.trimmed().toUpper();
  // The item itself is skipped, so it may be given its own name again, and empty names may repeat.
  // The check ends before FName is written, so a raised exception leaves the item unchanged.
  for (const auto &I : FItems)
    if (I.get() != AItem && !N.isEmpty() && I->FName.compare(N, Qt::CaseInsensitive) == 0)
      throw Exception(QStringLiteral("\"%1\" adında item mevcuttur.").arg(AName.trimmed()));
  AItem->FName = N;
}

void TDkStoreCollection::Assign(const TDkStoreCollection &ASource) {
  if (&ASource == this)
    return;
  // Destroys the present items, so pointers handed out earlier by Add or Items no longer hold. The
  // copies take their names directly, without the duplicate check, and no value is loaded from the
  // file.
  FItems.clear();
  for (const auto &I : ASource.FItems) {
    TDkStoreCollectionItem *N = Add();
    N->FName = I->FName;
    N->FAciklama = I->FAciklama;
    N->FIniSave = I->FIniSave;
    N->FVarType = I->FVarType;
    N->FPVar = I->FPVar;
  }
}

// ---------------------------------------------------------------------------------------
// TDkAdminUser

TDkAdminUser::TDkAdminUser(TComponent *AOwner) : TDkAdminUserBase(AOwner) {
  FShortCutPass = KurulumErisimKodu();
  SetMessageHandler(WM_ADMINUSER_KUR, [this](TMessage &) {
    // Install (once): this instance answers the application's short cuts.
    if (FKuruldu)
      return;
    FKuruldu = true;
    // The earlier handler is saved once only. Saving it again for a second instance would store
    // KisayolFiltresi itself, which would then call itself without end.
    if (!FiltreKurulu && Application) {
      OncekiKisayol = Application->OnShortCut;
      Application->OnShortCut = &TDkAdminUser::KisayolFiltresi;
      FiltreKurulu = true;
    }
    KuruluDepolar().push_back(this);
  });
  SetMessageHandler(WM_ADMINUSER_TUS, [this](TMessage &) { TusBasildi(); });
  SetMessageHandler(WM_ADMINUSER_MASKE, [](TMessage &) {
    // The prompt's entry (the first edit box of the topmost form) shows "*".
    if (auto *F = dynamic_cast<TForm *>(QApplication::activeModalWidget()))
      if (auto *E = F->findChild<TEdit *>())
        E->SetPasswordChar(QLatin1Char('*'));
  });
  // Posted, not run here: the instance joins the hot key only when the message loop delivers this.
  PostMessage(Handle(), WM_ADMINUSER_KUR);
  FSifirlandi = true;
}

TDkAdminUser::~TDkAdminUser() {
  // Leaving the second list as well is what lets TusBasildi notice an instance destroyed while
  // another one's list was showing.
  auto Cikar = [this](std::vector<TDkAdminUser *> &L) { L.erase(std::remove(L.begin(), L.end(), this), L.end()); };
  Cikar(KuruluDepolar());
  Cikar(CevapVerenler());
  // The last installed instance gives the application its earlier handler back.
  if (FiltreKurulu && KuruluDepolar().empty() && Application) {
    Application->OnShortCut = OncekiKisayol;
    OncekiKisayol = nullptr;
    FiltreKurulu = false;
  }
}

QString TDkAdminUser::KurulumErisimKodu() {
  try {
    TMemIniFile Ini(ProgramFolder() + QStringLiteral("Settings/Kurulum.ini"));
    return Ini.ReadString(QStringLiteral("Kurulum"), QStringLiteral("AdminAyarErisim"), QString());
  } catch (const Exception &) {
    // An unreadable file gives an empty code, and TusBasildi passes over an instance whose code is
    // empty.
    return QString();
  }
}

void TDkAdminUser::KisayolFiltresi(TWMKey &Msg, bool &Handled) {
  // The earlier handler first, then every installed instance is told of the hot key.
  if (OncekiKisayol)
    OncekiKisayol(Msg, Handled);
  if (::ShortCut(Msg.CharCode, Msg.Shift) != TextToShortCut(TDkAdminUser::ShortCut()))
    return;
  // Posting lets this loop finish before any prompt opens; a modal prompt run from inside it could
  // see instances come and go while the list is being walked.
  for (TDkAdminUser *A : KuruluDepolar())
    PostMessage(A->Handle(), WM_ADMINUSER_TUS);
  Handled = true;
}

void TDkAdminUser::TusBasildi() {
  // 1. While the prompt is open the other instances join the list.
  if (GirisAcik) {
    CevapVerenler().push_back(this);
    return;
  }
  // 2. The prompt.
  CevapVerenler().clear();
  CevapVerenler().push_back(this);
  // Posted before InputQuery blocks, so that it is handled in the prompt's own message loop, when
  // the edit box exists.
  PostMessage(Handle(), WM_ADMINUSER_MASKE);
  // Must be set before InputQuery: the other instances receive their message while it runs and
  // find here that they should join instead of opening a second prompt.
  GirisAcik = true;
  GirilenKod.clear();
  bool Tamam = false;
  try {
    Tamam = InputQuery(QStringLiteral("Admin Girişi"), QStringLiteral("Giriş Şifresi"), GirilenKod);
  } catch (...) {
    // Left set, the flag would make every later key press join the list and no prompt would open
    // again.
    GirisAcik = false;
    throw;
  }
  GirisAcik = false;
  if (!Tamam)
    return;
  // 3. Every instance whose code matches shows its list, one after the other.
  const QString Kod = GirilenKod.trimmed().toLower();
  if (Kod.isEmpty())
    return;
  // A copy, because ListeGoster runs a modal loop in which a destructor may erase from the shared
  // list. Each pointer is looked up in the live list before it is used.
  const std::vector<TDkAdminUser *> Liste = CevapVerenler();
  for (TDkAdminUser *A : Liste) {
    const auto &Simdiki = CevapVerenler();
    if (std::find(Simdiki.begin(), Simdiki.end(), A) == Simdiki.end())
      continue; // freed meanwhile
    if (!A->FShortCutPass.isEmpty() && A->FShortCutPass.toLower() == GirilenKod.toLower())
      A->ListeGoster();
  }
}

void TDkAdminUser::ListeGoster() {
  // Called until one call succeeds: if the handler raises, FGosterildi stays false and the next
  // opening calls it again.
  if (!FGosterildi && OnLogin)
    OnLogin(this);
  FGosterildi = true;
  auto F = std::make_unique<TK_AdminUserStoreListF>(this);
  F->ShowModal();
}

void TDkAdminUser::SetFileName(const QString &Value) {
  if (Value == FFileName)
    return;
  FFileName = Value;
  LoadStore();
}

void TDkAdminUser::DosyaOku() {
  if (FFileName.isEmpty())
    return;
  // Creating FLines, even when the file is missing, is also what allows SaveStore to write later.
  if (!FLines)
    FLines = std::make_unique<TStringList>();
  FLines->Clear();
  QFile F(FFileName);
  if (!F.exists() || !F.open(QIODevice::ReadOnly))
    return;
  const QString Metin = QString::fromUtf8(F.readAll()).trimmed();
  const QString Cozulen = TDkGenelCmp::MadSifreCoz(Metin, TUtils::SocketPassword());
  // An empty result means the text did not decipher, and the older form is tried next.
  if (!Cozulen.isEmpty()) {
    FLines->SetText(Cozulen);
    return;
  }
  // The earlier form: an INI file with section "DkAdminUser", one key a setting.
  if (Metin.startsWith(QLatin1Char('['))) {
    TMemIniFile Ini(FFileName, TEncoding::UTF8);
    TStringList Anahtarlar;
    Ini.ReadSection(QStringLiteral("DkAdminUser"), &Anahtarlar);
    // Rebuilt as "NAME=value" lines, so OgeYukle need not know which form the file had.
    for (int I = 0; I < Anahtarlar.Count(); ++I)
      FLines->Add(Anahtarlar.Strings(I) + QLatin1Char('=') +
                  Ini.ReadString(QStringLiteral("DkAdminUser"), Anahtarlar.Strings(I), QString()));
  }
}

void TDkAdminUser::OgeYukle(TDkStoreCollectionItem *AItem) {
  if (!FLines || !AItem->IniSave())
    return;
  QString Deger = FLines->Values(AItem->Name());
  Deger.replace(QStringLiteral("^M"), QStringLiteral("\r\n"));
  // A missing name and a blank value look alike here; both leave the variable at the value the
  // program gave it.
  if (Deger.trimmed().isEmpty())
    return;
  QVariant Yeni = Deger;
  // The handler runs before the variable is written, so it sees the old value and may replace the
  // new one, which is still text until SetValue converts it.
  if (OnStoreChangeValue)
    OnStoreChangeValue(AItem, AItem->GetValue(), Yeni);
  AItem->SetValue(Yeni);
}

void TDkAdminUser::LoadStore() {
  DosyaOku();
  for (int I = 0; I < FStore.Count(); ++I)
    OgeYukle(FStore.Items(I));
}

TDkStoreCollectionItem *TDkAdminUser::Add(const QString &AName, const QString &AAciklama, bool AIniSave,
                                          TauVarType AVarType, void *AVar) {
  if (FStore.DoesNameExist(AName))
    return nullptr;
  // A name that differs only by blanks raises before the item exists.
  TDkStoreCollectionItem Deneme;
  FStore.SetItemName(&Deneme, AName);
  TDkStoreCollectionItem *Item = FStore.Add();
  FStore.SetItemName(Item, AName);
  Item->SetAciklama(AAciklama);
  // Pointer, type and save flag must be set before OgeYukle, which reads all three. The variable
  // may thus change during this call, and it must outlive the item.
  Item->SetPVar(AVar);
  Item->SetVarType(AVarType);
  Item->SetIniSave(AIniSave);
  OgeYukle(Item);
  return Item;
}

void TDkAdminUser::SaveStore() {
  if (!FLines || FFileName.isEmpty())
    return;
  // The text is built anew from the items, so a name in the old file that no item carries is
  // dropped by the save.
  FLines->Clear();
  for (int I = 0; I < FStore.Count(); ++I) {
    TDkStoreCollectionItem *It = FStore.Items(I);
    if (It->IniSave())
      FLines->Add(It->Name() + QLatin1Char('=') +
                  SatirSonlariniKodla(TDkStoreCollectionItem::ValueText(It->GetValue(), It->VarType())));
  }
  // The file is replaced whole: written beside it and renamed over it.
  QDir().mkpath(QFileInfo(FFileName).absolutePath());
  QSaveFile F(FFileName);
  if (!F.open(QIODevice::WriteOnly))
    throw Exception(QStringLiteral("%1 yazılamadı.").arg(FFileName));
  F.write(TDkGenelCmp::MadSifrele(FLines->Text().trimmed(), TUtils::SocketPassword()).toUtf8());
  if (!F.commit())
    throw Exception(QStringLiteral("%1 yazılamadı.").arg(FFileName));
  FSifirlandi = false;
}

void TDkAdminUser::Sifirla() {
  // Only the file goes; FLines stays, so a later SaveStore can write the file again from the
  // variables.
  if (!FFileName.isEmpty() && QFile::exists(FFileName)) {
    QFile::remove(FFileName);
    FSifirlandi = true;
  }
}
