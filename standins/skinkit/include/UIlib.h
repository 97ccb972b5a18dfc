#pragma once
// Everything a window built on the skin toolkit needs.
#include <windows.h>

#include "CButtonUI.h"
#include "CCheckBoxUI.h"
#include "CContainerUI.h"
#include "CControlUI.h"
#include "CDelegateUI.h"
#include "CEventSource.h"
#include "CHorizontalLayoutUI.h"
#include "CLabelUI.h"
#include "COptionUI.h"
#include "CPaintManagerUI.h"
#include "CProgressUI.h"
#include "CScrollBarUI.h"
#include "CTreeNodeUI.h"
#include "CTreeViewUI.h"
#include "CVerticalLayoutUI.h"
#include "CWindowWnd.h"
#include "INotifyUI.h"
#include "TNotifyUI.h"
#include "UIResourceType.h"
#include "WindowImplBase.h"
