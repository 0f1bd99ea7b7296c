#pragma once
// TK_PGFMesajF: the system message form of the project-form service. It shows either a
// read-only message with one "Tamam" button (MesajAyarla(Mesaj)) or a question with "Evet"
// and "Hayır" over a memo the user may answer in (the second MesajAyarla; the caller reads
// the modal result, 6 Yes and 7 No, and the memo's text). The service makes it once and
// shows it again for every message; closing it returns it to the read-only kind.
#include "platform/ui/Forms.h"

class TAction;
class TActionList;
class TButton;
class TDKFormHeader;
class TDkProjeGenelForm;
class TLabel;
class TMemo;
class TPanel;

class TK_PGFMesajF : public TForm {
  Q_OBJECT
public:
  explicit TK_PGFMesajF(TComponent *AOwner = nullptr);
  ~TK_PGFMesajF() override;
  QString ClassName() const override { return QStringLiteral("TK_PGFMesajF"); }

  TDKFormHeader *DKFormHeader1 = nullptr;
  TMemo *Memo1 = nullptr;
  TPanel *PanelTAMAM = nullptr;
  TButton *IQGrap1 = nullptr;
  TPanel *PanelMESAJ = nullptr;
  TLabel *LabelMESAJ = nullptr;
  TButton *BtnEVET = nullptr;
  TButton *BtnHAYIR = nullptr;
  TActionList *ActionList1 = nullptr;
  TAction *kapat = nullptr;
  TAction *kapat2 = nullptr;

  bool TranslatedLang = false;
  TDkProjeGenelForm *DkPGF1 = nullptr;
  // The control that gets the focus on show: 0 the memo, 1 "Evet", 2 "Hayır".
  short AktifButons = 0;

  // A read-only message closed by "Tamam", Esc or Enter.
  void MesajAyarla(const QString &Mesaj);
  // A question: the title as given, the memo (typed in only when MemoMax is not 0, at most
  // MemoMax characters), the question above the two buttons (empty captions keep "Evet"
  // and "Hayır"). Esc answers No; the close box is there only while "Evet" is enabled.
  void MesajAyarla(const QString &Caption, const QString &MemoText, const QString &SoruMesaj, short AktifButon,
                   int MemoMax, const QString &BtnEvetCap, const QString &BtnHayirCap, bool BtnEvetEnab,
                   bool BtnHayirEnab);

private:
  void IQGrap1Click();
  void FormShow();
  void FormClose();
  QString Tr(const QString &AText) const;
};
