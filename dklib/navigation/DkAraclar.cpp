#include "dklib/navigation/DkAraclar.h"

#include "dklib/core/general/DkGenelU.h"
#include "dklib/navigation/K_DkAracMenuU.h"

#include "platform/rtl/CodePage.h"
#include "platform/ui/ImgList.h"

#include <QFile>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>

#include <algorithm>
#include <functional>

namespace DkAraclarU {

// A short string of at most AMax characters at AOffset.
void KisaYaz(QByteArray &ARecord, int AOffset, int AMax, const QString &AText) {
  QByteArray B = StringToCp1254(AText.left(AMax));
  ARecord[AOffset] = char(B.size());
  for (int I = 0; I < B.size(); ++I)
    ARecord[AOffset + 1 + I] = B[I];
}

QString KisaOku(const QByteArray &ARecord, int AOffset, int AMax) {
  const int N = qMin(int(quint8(ARecord[AOffset])), AMax);
  return Cp1254ToString(ARecord.mid(AOffset + 1, N));
}

// The records of a file; false when it cannot be read whole.
bool KayitlariOku(const QString &AFileName, QList<QByteArray> &ARecords) {
  QFile F(AFileName);
  if (!F.open(QIODevice::ReadOnly))
    return false;
  const QByteArray All = F.readAll();
  if (All.size() % TDkAraclar::RecordSize != 0)
    return false;
  for (int I = 0; I < All.size(); I += TDkAraclar::RecordSize)
    ARecords.append(All.mid(I, TDkAraclar::RecordSize));
  return true;
}

void KayitlariYaz(const QString &AFileName, const TAraclarItems &AItems) {
  QByteArray All;
  for (int I = 0; I < AItems.Count(); ++I)
    All += TDkAraclar::KayitYaz(AItems.GetItem(I));
  QFile::remove(AFileName);
  QSaveFile F(AFileName);
  if (!F.open(QIODevice::WriteOnly) || F.write(All) != All.size() || !F.commit())
    throw Exception(QStringLiteral("%1 yazılamadı.").arg(AFileName));
}

} // namespace DkAraclarU

// Items ---------------------------------------------------------------------------------------

QString TAraclarItem::DisplayName(int AIndex) const {
  return Caption.isEmpty() ? QStringLiteral("Item %1").arg(AIndex) : Caption;
}

TAraclarItem &TAraclarItems::Add() { return FItems.emplace_back(); }

TAraclarItem &TAraclarItems::Insert(int AIndex) {
  AIndex = qBound(0, AIndex, Count());
  return *FItems.emplace(FItems.begin() + AIndex);
}

void TAraclarItems::Delete(int AIndex) {
  if (AIndex >= 0 && AIndex < Count())
    FItems.erase(FItems.begin() + AIndex);
}

void TAraclarItems::Clear() {
  while (Count() > 0)
    Delete(0);
}

// The component -------------------------------------------------------------------------------

TDkAraclar::TDkAraclar(TComponent *AOwner) : TComponent(AOwner) {}

TDkAraclar::~TDkAraclar() = default;

QString TDkAraclar::Tr(const QString &AText) const { return DkGenel ? DkGenel->_(AText) : AText; }

QByteArray TDkAraclar::KayitYaz(const TAraclarItem &AItem) {
  QByteArray R(RecordSize, '\0');
  DkAraclarU::KisaYaz(R, 0, 100, AItem.Caption);
  DkAraclarU::KisaYaz(R, 101, 100, AItem.Hint);
  qToLittleEndian<qint32>(AItem.ImageIndex, R.data() + 204);
  DkAraclarU::KisaYaz(R, 208, 20, AItem.ShortCut);
  DkAraclarU::KisaYaz(R, 229, 150, AItem.FileName);
  return R;
}

TAraclarItem TDkAraclar::KayitOku(const QByteArray &ARecord) {
  TAraclarItem I;
  I.Caption = DkAraclarU::KisaOku(ARecord, 0, 100);
  I.Hint = DkAraclarU::KisaOku(ARecord, 101, 100);
  I.ImageIndex = qFromLittleEndian<qint32>(ARecord.constData() + 204);
  I.ShortCut = DkAraclarU::KisaOku(ARecord, 208, 20);
  I.FileName = DkAraclarU::KisaOku(ARecord, 229, 150);
  return I;
}

void TDkAraclar::AraclarDosyaYukle() {
  // 1. The fixed items take the path and shortcut of their records; extra records are
  //    ignored, an unreadable file is deleted and the host's values hold.
  if (!SbtFileName.trimmed().isEmpty() && QFile::exists(SbtFileName)) {
    QList<QByteArray> R;
    if (!DkAraclarU::KayitlariOku(SbtFileName, R))
      QFile::remove(SbtFileName);
    else
      for (int I = 0; I < R.size() && I < Sabitler.Count(); ++I) {
        const TAraclarItem K = KayitOku(R[I]);
        Sabitler.GetItem(I).FileName = K.FileName;
        Sabitler.GetItem(I).ShortCut = K.ShortCut;
      }
  }
  // 2. The user items are those of the file.
  if (!TnmFileName.trimmed().isEmpty() && QFile::exists(TnmFileName)) {
    QList<QByteArray> R;
    if (!DkAraclarU::KayitlariOku(TnmFileName, R))
      QFile::remove(TnmFileName);
    else {
      Tanimlar.Clear();
      for (const QByteArray &B : R)
        Tanimlar.Add() = KayitOku(B);
    }
  }
}

void TDkAraclar::AraclarDosyaKaydet() {
  if (!SbtFileName.trimmed().isEmpty())
    DkAraclarU::KayitlariYaz(SbtFileName, Sabitler);
  if (!TnmFileName.trimmed().isEmpty())
    DkAraclarU::KayitlariYaz(TnmFileName, Tanimlar);
}

void TDkAraclar::AraclarYukle() {
  // 1. Nothing without a menu item.
  if (!FMenuItem)
    return;
  // 2. The icons of the user items built last time leave the image list (from the highest
  //    index, so that the others keep theirs).
  if (FImageList) {
    std::sort(FEklenenResimler.begin(), FEklenenResimler.end(), std::greater<int>());
    for (int Index : FEklenenResimler)
      if (Index >= 0 && Index < FImageList->Count())
        FImageList->Delete(Index);
  }
  FEklenenResimler.clear();
  // 3. The items of the last build go, then both files are read.
  for (int I = FCreated.size() - 1; I >= 0; --I)
    delete FCreated[I].data();
  FCreated.clear();
  AraclarDosyaYukle();
  TComponent *Owner = this->Owner();
  // 4. The fixed items.
  for (int I = 0; I < Sabitler.Count(); ++I) {
    const TAraclarItem &A = Sabitler.GetItem(I);
    auto *M = new TAraclarMenuItem(Owner);
    M->SetName(QStringLiteral("AraclarSabit%1").arg(I));
    M->SetCaption(Tr(A.Caption));
    M->SetHint(Tr(A.Hint));
    M->SetShortCut(TextToShortCut(A.ShortCut));
    M->SetImageIndex(A.ImageIndex);
    M->OnClick = OnSbtClick;
    M->ItemNo = I;
    M->SetTag(-1);
    FMenuItem->Add(M);
    FCreated.append(M);
  }
  // 5. A separator before the user items.
  if (Tanimlar.Count() > 0) {
    auto *M = new TMenuItem(Owner);
    M->SetCaption(QStringLiteral("-"));
    FMenuItem->Add(M);
    FCreated.append(M);
  }
  // 6. The user items, each with its program's icon; the index it receives is kept so that
  //    the next build takes the icon out again.
  for (int I = 0; I < Tanimlar.Count(); ++I) {
    TAraclarItem &A = Tanimlar.GetItem(I);
    int Image = DefaultItemIndex;
    A.ImageIndex = -1;
    if (FImageList && !A.FileName.isEmpty() && QFile::exists(A.FileName)) {
      const QIcon Icon = QFileIconProvider().icon(QFileInfo(A.FileName));
      if (!Icon.isNull()) {
        Image = FImageList->AddIcon(Icon);
        A.ImageIndex = Image;
        FEklenenResimler.append(Image);
      }
    }
    auto *M = new TAraclarMenuItem(Owner);
    M->SetName(QStringLiteral("AraclarTanim%1").arg(I));
    M->SetCaption(A.Caption);
    M->SetHint(A.Hint);
    M->SetShortCut(TextToShortCut(A.ShortCut));
    M->SetImageIndex(Image);
    M->OnClick = OnTnmClick;
    M->ItemNo = I;
    M->SetTag(-1);
    FMenuItem->Add(M);
    FCreated.append(M);
  }
}

void TDkAraclar::MenuDuzenle(TDKFormHeader *Header) {
  {
    TK_DkAracMenuF F(nullptr);
    F.Araclar = this;
    F.BasligiAl(Header);
    F.ListeDoldur();
    F.ShowModal();
  }
  AraclarDosyaKaydet();
  AraclarYukle();
}
