#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class NotchContainer;
class QKeyEvent;

// The borderless window of the panel: stays on top, stays out of the taskbar and the pager, may
// reach above the top edge of the screen, and reports Escape through onCancel. Where a compositor
// runs it is translucent around the outline; where none runs it is shaped by the outline, so no
// square corners show.
class NotchPanel : public QWidget {
    Q_OBJECT
public:
    explicit NotchPanel(QWidget* parent = nullptr);
    ~NotchPanel() override;

    // Run when the panel is asked to cancel (Escape); nothing when empty.
    std::function<void()> onCancel;

    // Replaces the content (and deletes the previous one); the panel takes ownership.
    void setContent(NotchContainer* content);
    NotchContainer* content() const { return m_content; }

    // Sets the frame exactly as proposed, even partly above the screen's top edge; a window
    // manager may still move it. Under sway, which does not let a window place itself, sway is
    // asked to.
    void place(const QRect& frame);
    bool isTranslucent() const { return m_translucent; }

    // Whether a compositing manager runs for the panel's display (always on Wayland).
    static bool compositorRunning();

    // While the panel drops its content is a picture with no control to take a key: from the
    // opening on, keys wait (Escape excepted) until releaseKeys() hands them to whatever has the
    // focus then. dropKeys() forgets them.
    void holdKeys();
    void releaseKeys();
    void dropKeys();

Q_SIGNALS:
    // The panel stopped being the active window: a click went elsewhere.
    void deactivated();
    // The window manager made it the active window (it may do so after the panel has opened).
    void activated();

protected:
    bool focusNextPrevChild(bool next) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void markSkipTaskbarAndPager();
    void followOutline();

    void placeThroughSway();

    QPointer<NotchContainer> m_content;
    bool m_translucent;
    QRect m_frame;
    QTimer m_swayPlacement; // until sway has mapped the window
    int m_swayTries = 0;
    bool m_holdingKeys = false;
    std::vector<std::unique_ptr<QKeyEvent>> m_heldKeys;
};
