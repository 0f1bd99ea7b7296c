/*
 * Records the visibility and container of a form's controls, then applies the user's saved INI
 * layout on top of them. The first designer object installs a hook for the open-form routine, and
 * the hook runs the two steps in that order while a folder is set. The recorded file lets the
 * second step tell whether a control has left its container and whether it was visible before.
 * Both steps share the identities given by Kimlik and the visibility rule in Gorunur. In design
 * mode, controls the layout hides go into the designer's list, which the small window displays.
 */
#include "dklib/navigation/DKRTDesigner.h"

#include "dklib/controls/DkGenelFormGoster.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/IniFiles.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "platform/vcl/TypInfo.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QtEndian>

TDkRTDesigner *gDkRTDesigner = nullptr;

namespace {

constexpr int CKayitBoyu = 12;

// One record of "_org.rfd" in memory; Ebeveyn 0 stands for a control placed directly on the form.
struct TOrjinalKayit {
  quint32 Kimlik = 0;
  quint32 Ebeveyn = 0;
  bool Gorunur = true;
};

// The controls of the form, in component order.
QList<TControl *> Kontroller(TForm *AForm) {
  QList<TControl *> L;
  for (int I = 0; I < AForm->ComponentCount(); ++I)
    if (auto *C = dynamic_cast<TControl *>(AForm->Components(I)))
      L << C;
  return L;
}

// A component's identity in this run: its 1-based place among the form's components.
quint32 Kimlik(TForm *AForm, const TComponent *AComponent) {
  // Identity 0 is kept free to mean "none", so the component at index 0 gets 1 and the one at
  // index 4 gets 5.
  for (int I = 0; I < AForm->ComponentCount(); ++I)
    if (AForm->Components(I) == AComponent)
      return quint32(I + 1);
  return 0;
}

// The control whose container holds AControl (nullptr for the form or none).
TControl *EbeveynKontrol(const TControl *AControl) {
  // Climbs the widget tree, stepping over plain widgets that have no control of their own. The
  // form ends the climb and counts as no container, which gives parent identity 0 in the records.
  for (QWidget *W = AControl->Widget()->parentWidget(); W; W = W->parentWidget()) {
    if (dynamic_cast<TForm *>(W))
      return nullptr;
    if (TControl *C = ControlOf(W))
      return C;
  }
  return nullptr;
}

// Visibility as the layouts mean it: a tab sheet's tab visibility, else its own.
bool Gorunur(TControl *AControl) {
  if (auto *T = dynamic_cast<TTabSheet *>(AControl))
    return T->TabVisible();
  return AControl->Visible();
}

// Sets the same property Gorunur reads, so a recorded value can be put back unchanged.
void GorunurYap(TControl *AControl, bool AValue) {
  if (auto *T = dynamic_cast<TTabSheet *>(AControl))
    T->SetTabVisible(AValue);
  else
    AControl->SetVisible(AValue);
}

void DizinKontrol(TDkRTDesigner *ADesigner) {
  if (!ADesigner || ADesigner->IniDizini.isEmpty())
    throw Exception(QStringLiteral("Not assigned IniDizini"));
}

} // namespace

// --- The hidden-objects window.

TDKRTDesignerNonVsbF::TDKRTDesignerNonVsbF(TComponent *AOwner) : TForm(AOwner) {
  SetName(QStringLiteral("DKRTDesignerNonVsbF"));
  SetCaption(QStringLiteral("Gizlenmiş Nesneler"));
  SetBorderStyle(bsToolWindow);
  SetFormStyle(fsStayOnTop);
  SetClientWidth(224);
  SetClientHeight(316);
  ListNesne = new TListBox(this);
  ListNesne->SetName(QStringLiteral("ListNesne"));
  ListNesne->SetParent(this);
  ListNesne->SetAlign(alClient);
  BeginLoading();
  EndLoading();
}

TDKRTDesignerNonVsbF::~TDKRTDesignerNonVsbF() = default;

// --- The designer object.

TDkRTDesigner::TDkRTDesigner(TComponent *AOwner) : QObject(nullptr), TComponent(AOwner) {
  // A later designer leaves the pointer and the hook alone; the destructor makes the matching
  // test, so destroying it does not unhook the first one.
  if (gDkRTDesigner)
    return;
  gDkRTDesigner = this;
  // The open-form routine records and applies the layouts while the folder is set.
  FormYerlesimHook() = [](TForm *AForm) {
    // Leaves the form as it is when there is no folder; without this test DizinKontrol would throw
    // while a form is being opened.
    if (!gDkRTDesigner || gDkRTDesigner->IniDizini.isEmpty())
      return;
    // Must come first: it captures the containers and visibility before the user's layout changes
    // them, and the next call reads the file written here.
    DKRTDesigner::OrjinalYerlesimKaydet(gDkRTDesigner, AForm);
    DKRTDesigner::OzelYerlesimUygula(gDkRTDesigner, AForm);
  };
}

TDkRTDesigner::~TDkRTDesigner() {
  // The window is created without an owner, so the designer has to delete it.
  delete NonVsbF;
  if (gDkRTDesigner == this) {
    gDkRTDesigner = nullptr;
    FormYerlesimHook() = nullptr;
  }
}

void TDkRTDesigner::GizliNesnelerGoster() {
  if (!NonVsbF)
    NonVsbF = CreateForm<TDKRTDesignerNonVsbF>(nullptr);
  // Shown before the refresh, because GizliListeYenile returns at once for a window that is not
  // visible.
  NonVsbF->Show();
  GizliListeYenile();
}

void TDkRTDesigner::GizliListeYenile() {
  if (!NonVsbF || !NonVsbF->isVisible())
    return;
  TListBox *L = NonVsbF->ListNesne;
  const int Secili = L->ItemIndex();
  L->clear();
  // Numbers only the entries shown. Destroyed widgets are skipped, so a row's number can differ
  // from its place in GizliNesneler.
  int No = 0;
  for (const QPointer<QWidget> &W : std::as_const(GizliNesneler))
    if (auto *C = dynamic_cast<TComponent *>(W.data()))
      L->addItem(QStringLiteral("%1 - %2").arg(++No).arg(C->Name()));
  // Keeps the selected row if it still exists. With row 2 selected and two rows left, 2 > 2 fails
  // and row 0 is chosen; an empty list gets -1.
  L->SetItemIndex(L->count() > Secili && Secili >= 0 ? Secili : (L->count() > 0 ? 0 : -1));
}

// --- The layout routines.

QString DKRTDesigner::YerlesimDosyasi(TDkRTDesigner *ADesigner, TForm *AForm, const QString &ASuffix) {
  QString Ad = ADesigner->IniDizini + QStringLiteral("FormDesign/") + AForm->ClassName();
  if (IsPublishedProp(AForm, QStringLiteral("FormDurumKodu")))
    Ad += QLatin1Char('_') + QString::number(AForm->property("FormDurumKodu").toInt());
  return Ad + ASuffix;
}

void DKRTDesigner::OrjinalYerlesimKaydet(TDkRTDesigner *ADesigner, TForm *AForm) {
  DizinKontrol(ADesigner);
  QDir().mkpath(ADesigner->IniDizini + QStringLiteral("FormDesign"));
  // The file is written whole: one record per control, in component order.
  QByteArray Veri;
  for (TControl *C : Kontroller(AForm)) {
    // Bytes 0-3 hold the identity, 4-7 the parent's, 8 the visibility; 9-11 stay zero.
    char Kayit[CKayitBoyu] = {};
    qToLittleEndian<quint32>(Kimlik(AForm, C), Kayit);
    TControl *P = EbeveynKontrol(C);
    qToLittleEndian<quint32>(P ? Kimlik(AForm, P) : 0, Kayit + 4);
    Kayit[8] = Gorunur(C) ? 1 : 0;
    Veri.append(Kayit, CKayitBoyu);
  }
  // QSaveFile replaces the old file only on commit, so a failed write leaves the previous record
  // intact.
  QSaveFile F(YerlesimDosyasi(ADesigner, AForm, QStringLiteral("_org.rfd")));
  if (!F.open(QIODevice::WriteOnly) || F.write(Veri) != Veri.size() || !F.commit())
    throw EInOutError(QStringLiteral("Cannot write %1").arg(F.fileName()));
}

void DKRTDesigner::OzelYerlesimUygula(TDkRTDesigner *ADesigner, TForm *AForm) {
  DizinKontrol(ADesigner);
  // 1. No user layout: nothing to do.
  const QString Ozel = YerlesimDosyasi(ADesigner, AForm, QStringLiteral("_cust.rfd"));
  if (!QFile::exists(Ozel))
    return;
  // 2. The original records.
  QList<TOrjinalKayit> Kayitlar;
  QFile Org(YerlesimDosyasi(ADesigner, AForm, QStringLiteral("_org.rfd")));
  // Without this file the list stays empty: placing and hiding still work, but steps d and e find
  // no record.
  if (Org.exists()) {
    if (!Org.open(QIODevice::ReadOnly))
      throw EInOutError(QStringLiteral("Cannot read %1").arg(Org.fileName()));
    const QByteArray Veri = Org.readAll();
    // An incomplete last record is ignored: 30 bytes give the records at 0 and 12, and 24 + 12
    // exceeds 30.
    for (qsizetype I = 0; I + CKayitBoyu <= Veri.size(); I += CKayitBoyu) {
      TOrjinalKayit K;
      K.Kimlik = qFromLittleEndian<quint32>(Veri.constData() + I);
      K.Ebeveyn = qFromLittleEndian<quint32>(Veri.constData() + I + 4);
      K.Gorunur = Veri.at(I + 8) != 0;
      Kayitlar << K;
    }
  }
  auto KimligiOlan = [AForm](quint32 AKimlik) -> TControl * {
    if (AKimlik == 0 || int(AKimlik) > AForm->ComponentCount())
      return nullptr;
    return dynamic_cast<TControl *>(AForm->Components(int(AKimlik) - 1));
  };
  TMemIniFile Ini(Ozel, TEncoding::UTF8);
  // 3. Every control the user's layout names.
  for (TControl *C : Kontroller(AForm)) {
    const QString Bolum = C->Name();
    if (Bolum.isEmpty() || !Ini.SectionExists(Bolum))
      continue;
    // a. The new container, when it is a component of the form.
    const QString Ebeveyn = Ini.ReadString(Bolum, QStringLiteral("Parent"), QString());
    if (auto *P = dynamic_cast<TControl *>(AForm->TComponent::FindComponent(Ebeveyn)); P && !Ebeveyn.isEmpty())
      C->SetParent(P->Widget());
    // b. Place and size.
    C->SetLeft(Ini.ReadInteger(Bolum, QStringLiteral("Left"), C->Left()));
    // Coordinates are relative to the container, so they are set after the reparenting. A missing
    // key keeps the control's present value.
    C->SetTop(Ini.ReadInteger(Bolum, QStringLiteral("Top"), C->Top()));
    C->SetWidth(Ini.ReadInteger(Bolum, QStringLiteral("Width"), C->Width()));
    C->SetHeight(Ini.ReadInteger(Bolum, QStringLiteral("Height"), C->Height()));
    // c. Hidden: listed in design mode, else hidden.
    if (!Ini.ReadBool(Bolum, QStringLiteral("Visible"), true)) {
      if (ADesigner->TasarimModu) {
        // The layout may be applied to the same form again; the test keeps a control from being
        // listed twice.
        if (!ADesigner->GizliNesneler.contains(C->Widget()))
          ADesigner->GizliNesneler << C->Widget();
        ADesigner->GizliListeYenile();
      } else {
        GorunurYap(C, false);
      }
    }
    const quint32 Ben = Kimlik(AForm, C);
    TControl *Simdiki = EbeveynKontrol(C);
    // Taken after step a, so it names the new container; comparing it with K.Ebeveyn shows whether
    // the control has moved.
    const quint32 SimdikiKimlik = Simdiki ? Kimlik(AForm, Simdiki) : 0;
    for (const TOrjinalKayit &K : std::as_const(Kayitlar)) {
      if (K.Kimlik != Ben)
        continue;
      // d. A control moved out of its container keeps the visibility it had there.
      if (Gorunur(C) && K.Ebeveyn != SimdikiKimlik) {
        if (!K.Gorunur) {
          GorunurYap(C, false);
        } else {
          // A control visible in itself may have sat in a hidden container. A button moved from a
          // sheet with a hidden tab to a visible panel is hidden here, since the climb from its
          // old parent meets that sheet.
          for (TControl *P = KimligiOlan(K.Ebeveyn); P; P = EbeveynKontrol(P))
            if (!Gorunur(P)) {
              GorunurYap(C, false);
              break;
            }
        }
      }
      // e. In design mode the original visibility comes back.
      if (ADesigner->TasarimModu)
        GorunurYap(C, K.Gorunur);
    }
  }
}
