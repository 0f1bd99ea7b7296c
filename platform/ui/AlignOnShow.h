#pragma once
// The show scope of a form: while a form shows, its parents are laid out once each, when
// the parent itself is shown (after its children), instead of once for every aligned child
// that shows or is sized on the way; what has not been shown by the end of the scope is
// laid out then. TForm opens one around its show.
class QWidget;

class TAlignOnShow {
public:
  explicit TAlignOnShow(QWidget *AForm);
  ~TAlignOnShow();
  TAlignOnShow(const TAlignOnShow &) = delete;
  TAlignOnShow &operator=(const TAlignOnShow &) = delete;
};
