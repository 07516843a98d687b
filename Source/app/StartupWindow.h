// The start-up window: one choice per experiment kind (icon, name, one-line description), the recent
// documents, Open and the manual. It stands in for an untitled document when nothing is open.
#pragma once

#include <QAbstractButton>
#include <QHash>
#include <QMainWindow>

namespace Ui {
class Startup;
}

// A large flat button: the kind's icon, its name in bold and its description below.
class ExperimentButton : public QAbstractButton {
    Q_OBJECT

public:
    ExperimentButton(const QIcon& icon, const QString& title, const QString& description,
                     QWidget* parent = nullptr);
    QSize sizeHint() const override;
    // The description wraps: a narrow choice grows taller rather than cut it off.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QString description() const { return _description; }
    // Highlighted as the one the pointer is over (and only while it is there).
    bool isHovered() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    // Return and Enter choose the focused experiment, as Space does.
    void keyPressEvent(QKeyEvent* event) override;
    // Narrowed, the choice asks for the height its wrapped description needs (and the window grows).
    void resizeEvent(QResizeEvent* event) override;

private:
    QFont titleFont() const;
    QRect textRect(int width, int height) const;

    QString _description;
};

class StartupWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit StartupWindow(QWidget* parent = nullptr);
    ~StartupWindow() override;

    // The choice of a type name, once the window is built.
    ExperimentButton* choiceFor(const QString& typeName) const { return _choices.value(typeName); }
    // Refreshes the choices (a class may have been registered) and the recent documents.
    void refresh();

signals:
    void newDocumentRequested(const QString& typeName);
    void openRecentRequested(const QString& path);
    void openRequested();
    void helpRequested();

private:
    Ui::Startup* ui;
    QHash<QString, ExperimentButton*> _choices;
};
