// The whole MFC-shaped layer: include this one header.
#pragma once

#include "mfc/CString.h"
#include "mfc/CObject.h"
#include "mfc/geometry.h"
#include "mfc/CGdiObject.h"
#include "mfc/CDC.h"
#include "mfc/CMenu.h"
#include "mfc/CWnd.h"
#include "mfc/CButton.h"
#include "mfc/CDialog.h"
#include "mfc/CWinApp.h"
#include "mfc/CDocument.h"
#include "mfc/CView.h"
#include "mfc/CFrameWnd.h"
#include "mfc/CFileDialog.h"
#include "mfc/CStatusBarCtrl.h"
#include "mfc/afxres.h"
