#pragma once
// TDkProjeGenelForm: the per-form service of the program, one non-visual component that
// the main form makes at start-up (gDkProjeGenel) and binds to the core component. It holds
// what the service forms share (the core component, the image list and the icons of their
// OK and Cancel buttons, the company connection) and runs the window manager
// ("Pencere Yöneticisi", ExecuteTaskMenu) that switches between the main form's open MDI
// children. It makes each of its two message forms (K_MesajF, K_MesajLVF) at its first use
// and keeps it for the whole run; callers set a message on them and show them. The filter customisation
// form and the custom criteria form change a list form's filter panel.
#include "dklib/navigation/IlkKullanimdaU.h"
#include "platform/vcl/Component.h"

#include <QObject>

class TDkGenelCmp;
class TImageList;
class TK_PGFFiltreCutomizeF;
class TK_PGFFiltreOzelKriterF;
class TK_PGFMesajF;
class TK_PGFSifreDegistirF;
class TK_PGFMesajLVF;
class TK_PGFTaskMenuF;

class TDkProjeGenelFormBase : public QObject, public TComponent {
  Q_OBJECT
public:
  explicit TDkProjeGenelFormBase(TComponent *AOwner = nullptr);
  ~TDkProjeGenelFormBase() override;
  QString ClassName() const override { return QStringLiteral("TDkProjeGenelFormBase"); }

  // Stores the five settings (none is owned).
  void SetComponent(TDkGenelCmp *ADkGenel, TImageList *AImageList, int AIconIndexOK, int AIconIndexCANCEL,
                    TComponent *ASirket_DB);

  // The core component that translates the service's forms.
  TDkGenelCmp *DkGenel() const { return FDkGenel; }
  // The images of the service forms' buttons and lists.
  TImageList *ImageList() const { return FImageList; }
  // The company connection the password change writes on (may be nullptr).
  TComponent *Sirket_DB() const { return FSirket_DB; }
  // Image indexes of the OK and Cancel buttons.
  int IconIndexOK = -1;
  int IconIndexCANCEL = -1;

private:
  TComponentRef<TDkGenelCmp> FDkGenel{this};
  TComponentRef<TImageList> FImageList{this};
  TComponentRef<TComponent> FSirket_DB{this};
};

class TDkProjeGenelForm : public TDkProjeGenelFormBase {
  Q_OBJECT
public:
  explicit TDkProjeGenelForm(TComponent *AOwner = nullptr);
  ~TDkProjeGenelForm() override;
  QString ClassName() const override { return QStringLiteral("TDkProjeGenelForm"); }

  // The window manager: with two or more MDI children of the application's main form it
  // lists the children that have a form header ("DKFormHeader1") by their titles, lets the
  // user pick one (Alt+A next, Alt+Z previous, releasing Alt chooses) and brings the chosen
  // one to the front (restored when minimised). With fewer children nothing happens.
  void ExecuteTaskMenu();

  // The window manager while it is shown (nullptr otherwise).
  TK_PGFTaskMenuF *TaskMenuF = nullptr;
  // The password change of the signed-in user, shown modally (the authorised user is sent
  // to the control panel program instead).
  void ExecuteZenvaraKulSifreDegistirForm();
  // The password change form while it is shown (nullptr otherwise).
  TK_PGFSifreDegistirF *K_SifreDegistirF = nullptr;

  // The filter customisation of the active control of the form in front (a user-added
  // filter control), shown modally; the form frees itself.
  void ExecuteFiltreCustomizeForm();
  // Makes the custom criteria form (nothing while one exists); the caller prepares it,
  // shows it and frees it.
  void CreateFiltreOzelKriterForm();
  // The filter forms while they exist (nullptr otherwise).
  TK_PGFFiltreCutomizeF *K_FiltreCustomizeF = nullptr;
  TK_PGFFiltreOzelKriterF *K_FiltreOzelKriterF = nullptr;

  // The message forms, made at their first use and alive as long as the service.
  TIlkKullanimda<TK_PGFMesajF> K_MesajF;
  TIlkKullanimda<TK_PGFMesajLVF> K_MesajLVF;
};
