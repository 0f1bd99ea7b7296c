#pragma once
// Run-time form layouts. A user may move controls of a form into other containers, move,
// size and hide them; the run-time designer keeps his layout of a form class in
// "<IniDizini>FormDesign/<class>[_<state code>]_cust.rfd" (INI text, one section per
// changed control: Parent, Left, Top, Width, Height, Visible). Whenever the open-form
// routine shows a form while a designer object exists, the form's original layout is
// recorded first ("_org.rfd", one 12-byte record per control) and the user's layout is
// applied then. In design mode hidden controls stay visible and are listed in the
// hidden-objects window instead.
//
// The identities in "_org.rfd" are the controls' 1-based positions in the form's
// component list (0 for a parent that is none of its components), meaningful only in the
// run that wrote them.
#include "platform/ui/Forms.h"

#include <QList>
#include <QPointer>

class TControl;
class TListBox;

// The hidden-objects window ("Gizlenmiş Nesneler").
class TDKRTDesignerNonVsbF : public TForm {
  Q_OBJECT
public:
  explicit TDKRTDesignerNonVsbF(TComponent *AOwner = nullptr);
  ~TDKRTDesignerNonVsbF() override;
  QString ClassName() const override { return QStringLiteral("TDKRTDesignerNonVsbF"); }
  TListBox *ListNesne = nullptr;
};

// The designer object: what the layout routines use of it.
class TDkRTDesigner : public QObject, public TComponent {
  Q_OBJECT
public:
  // The first designer made becomes gDkRTDesigner (and the open-form routine's layout step).
  explicit TDkRTDesigner(TComponent *AOwner = nullptr);
  ~TDkRTDesigner() override;
  QString ClassName() const override { return QStringLiteral("TDkRTDesigner"); }

  // The per-user INI folder (with its trailing "/").
  QString IniDizini;
  // Design mode: hidden controls stay visible and are listed.
  bool TasarimModu = false;
  // The controls the user's layout hides while in design mode (not owned).
  QList<QPointer<QWidget>> GizliNesneler;
  // The hidden-objects window (nullptr until made).
  TDKRTDesignerNonVsbF *NonVsbF = nullptr;
  // Makes and shows the hidden-objects window.
  void GizliNesnelerGoster();
  // Rebuilds its list when it is showing.
  void GizliListeYenile();
};

extern TDkRTDesigner *gDkRTDesigner;

namespace DKRTDesigner {
// The layout file of the form: the folder, the class name, "_" and the state code when
// the form publishes FormDurumKodu, then ASuffix ("_org.rfd" or "_cust.rfd").
QString YerlesimDosyasi(TDkRTDesigner *ADesigner, TForm *AForm, const QString &ASuffix);
// Writes the form's original layout ("Not assigned IniDizini" without a folder).
void OrjinalYerlesimKaydet(TDkRTDesigner *ADesigner, TForm *AForm);
// Applies the user's layout of the form when there is one.
void OzelYerlesimUygula(TDkRTDesigner *ADesigner, TForm *AForm);
} // namespace DKRTDesigner
