#include "panel/PanelState.h"

PanelState::PanelState(QObject* parent)
    : QObject(parent)
{
}

void PanelState::setExpanded(bool expanded, std::optional<Animations::Spring> spring)
{
    if (expanded == m_expanded)
        return;
    m_expanded = expanded;
    m_spring = spring;
    Q_EMIT expandedChanged();
}
