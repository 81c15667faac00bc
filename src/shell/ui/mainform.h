#pragma once
#include <QMainWindow>

#include <memory>

class LongJob;
class QLabel;
class QTimer;
class QToolButton;
class QWidget;
namespace AccountSet {
class CheckBehindWindows;
}

// The main window: a desktop of picture buttons in six menu groups, a top
// bar and a status bar. It runs the log-in, the once-per-start activation
// steps and the start-up prompts, and on closing asks, logs, backs up and
// closes the shift. Its creation does no database work: the data module is
// created after it.
class TF_MainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TF_MainForm(QWidget *parent = nullptr);
    ~TF_MainForm() override;

    // Shows the window: applies the stored skin and runs the log-in; after a
    // log-in runs the activation steps once and makes the window visible.
    // False when the log-in was cancelled (the program then ends). With
    // `preparing`, the set's own job under way (bringing it up to date):
    // the log-in shows its progress and ends only once it has ended.
    bool start(LongJob *preparing = nullptr);

    // The menu group on show (1..6).
    int currentGroup() const { return m_group; }
    // Runs one control of the menu table as a click would.
    void menuClick(const QString &control);

signals:
    // The whole-file check after the log-in has ended, unstopped, and the
    // damage it found (if any) has been told.
    void fileCheckEnded();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildTopBar(QWidget *parent);
    void buildLeftColumn(QWidget *parent);
    QWidget *buildPanel(int group, QWidget *parent);
    void buildStatusBar(QWidget *parent);
    QToolButton *menuButton(const QString &control, QWidget *parent);

    bool FormShow(LongJob *preparing);
    void FormActivate();
    void Timer1Timer();
    void showGroup(int group);
    void dispMsg(const QString &item);
    void handOver();
    void lockScreen();
    void openHelp();
    void onLoggedIn(const QString &name);
    void onLoginEndsProgram();
    // The whole-file check of the open set, on a worker once the window is
    // up; the operator hears of it only when it finds damage.
    void startFileCheck();
    void reportDamage(const QString &why);

    QWidget *RzPanel_Top = nullptr;
    QWidget *RzPanel_Left = nullptr;
    QWidget *RzPanel_Foot = nullptr;
    QWidget *m_menus[6] = {};
    QToolButton *m_upHeaders[6] = {};
    QWidget *m_downHeaders[6] = {};
    QLabel *RzStatusPane_Rj = nullptr;
    QLabel *RzStatusPane_Admin = nullptr;
    QLabel *RzStatusPane_Btns = nullptr;
    QLabel *RzStatusPane_Help = nullptr;
    QTimer *Timer1 = nullptr;
    int m_group = 1;
    bool m_activated = false;
    bool m_quitting = false;
    std::unique_ptr<AccountSet::CheckBehindWindows> m_fileCheck;
};
