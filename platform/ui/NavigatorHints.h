#pragma once
// What the general component asks of a record navigator's buttons, by position (0 first,
// 1 prior, 2 next, 3 last, 4 insert, 5 delete, 6 edit, 7 post, 8 cancel, 9 refresh): their
// hints, which the record shortcuts complete, and their captions. Kept apart from the
// navigator itself so that the library's central header need not pull in the widgets.
#include <QString>

class INavigatorHints {
public:
  virtual ~INavigatorHints() = default;
  virtual QString ButtonHint(int AIndex) const = 0;
  virtual void SetButtonHint(int AIndex, const QString &AHint) = 0;
};

class INavigatorCaptions {
public:
  virtual ~INavigatorCaptions() = default;
  virtual void SetButtonCaption(int AIndex, const QString &ACaption) = 0;
};
