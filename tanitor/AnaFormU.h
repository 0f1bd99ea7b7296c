#pragma once
// TAnaF: Tanitor's single window. It signs in on the road of the command line, asks the
// user to confirm the legal notice, checks the settings of the notification channel,
// starts the queue worker, and carries the transfer list, the browser of the police road
// and the logs on its pages.
#include "platform/ui/Forms.h"

class TAnaF : public TForm {
  Q_OBJECT
public:
  explicit TAnaF(TComponent *AOwner = nullptr);
  ~TAnaF() override;
  QString ClassName() const override { return QStringLiteral("TAnaF"); }
};

extern TAnaF *AnaF;
