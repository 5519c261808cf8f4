#pragma once

#include <QString>
#include <QStringList>

namespace fv {

// The bitmap files a layout looked up and did not find, by full path, each once, in the order
// they were first looked up. The report still prints, with a blank space where they go; the
// hosts tell the user which files were missing.
class MissingBitmaps {
  public:
    void add(const QString &path);  // a path already there is not added again
    void add(const MissingBitmaps &other);

    const QStringList &paths() const { return m_paths; }

  private:
    QStringList m_paths;
};

// The status line for missing bitmaps: "Imagem não encontrada: /srv/imagens/Velmlogo.bmp", or
// "Imagens não encontradas: " and the paths separated by "; ".
QString missingBitmapsText(const QStringList &paths);

}  // namespace fv
