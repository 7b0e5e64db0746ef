#pragma once
#include <QString>
#include <QWidget>

// The wait window of a PAC post: a small top-most tool window, one line of text,
// no controls.
class FrmTimbrarStatus : public QWidget {
  Q_OBJECT
public:
  explicit FrmTimbrarStatus(QWidget* padre = nullptr);
  // The printed line (empty: nothing printed).
  void FijaLinea(const QString& linea);
  QString Linea() const { return linea_; }

signals:
  void Descargada();

protected:
  void paintEvent(QPaintEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

private:
  QString linea_;
};
