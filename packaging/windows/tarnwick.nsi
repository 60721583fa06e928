; The Windows installer: the licence to agree to, then tarnwick.exe, its
; read-me and the licence into Program Files, a Start-menu shortcut, and an
; uninstaller listed under Apps. Writing to Program Files and the machine's
; Start menu is what needs the administrator; the program itself runs as the
; user, and so the installer never starts it.
;
; Built by the cross build's tarnwick_installer target, which gives it the
; project's version (paths in here are relative to this folder):
;   makensis -DVERSION=1.2.3 -DVERSION_QUAD=1.2.3.0 "-DPUBLISHER=The publisher"
;            -DFILES=path -DOUTFILE=path/tarnwick-1.2.3-win32-setup.exe tarnwick.nsi
; FILES is the folder with tarnwick.exe, README.txt and LICENSE.txt, dated
; SOURCE_DATE_EPOCH: the installer keeps each file's date, and so the same
; files give the same installer. The version block says what the program's
; says: the publisher (also the uninstall entry's) and the version.
Unicode true
!include MUI2.nsh

!ifndef VERSION | VERSION_QUAD | PUBLISHER | FILES | OUTFILE
  !error "VERSION, VERSION_QUAD, PUBLISHER, FILES and OUTFILE are given on the command line"
!endif
!define PRODUCT Tarnwick
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
!define BROWSER_EMULATION_KEY "Software\Microsoft\Internet Explorer\Main\FeatureControl\FEATURE_BROWSER_EMULATION"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES\${PRODUCT}"
RequestExecutionLevel admin
SetCompressor /SOLID lzma
VIProductVersion ${VERSION_QUAD}
VIAddVersionKey /LANG=2052 ProductName "${PRODUCT}"
VIAddVersionKey /LANG=2052 FileDescription "任意网页游戏的桌面版 安装程序"
VIAddVersionKey /LANG=2052 CompanyName "${PUBLISHER}"
VIAddVersionKey /LANG=2052 FileVersion "${VERSION_QUAD}"
VIAddVersionKey /LANG=2052 ProductVersion "${VERSION}"
VIAddVersionKey /LANG=2052 LegalCopyright "© 2026 ${PUBLISHER}, MIT License"

!define MUI_ICON "../tarnwick.ico"
!define MUI_UNICON "../tarnwick.ico"
!insertmacro MUI_PAGE_LICENSE "${FILES}/LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
; The finish page offers no start of the program: started from here it
; would run as the administrator, write the system directory's own
; settings file, and leave the player, whose later runs use the
; VirtualStore's copy, with two. The player starts it from the Start menu.
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "SimpChinese"
!insertmacro MUI_LANGUAGE "English"

Section "Tarnwick"
  SetOutPath "$INSTDIR"
  File "${FILES}/tarnwick.exe"
  File "${FILES}/README.txt"
  File "${FILES}/LICENSE.txt"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  SetShellVarContext all
  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\tarnwick.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tarnwick.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext all
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  Delete "$INSTDIR\tarnwick.exe"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  ; The standards mode that tarnwick.exe asks of the WebBrowser control at
  ; every start (src/platform/win32/browser_emulation.cpp), for the user who
  ; uninstalls; the key too, once nothing else is in it.
  DeleteRegValue HKCU "${BROWSER_EMULATION_KEY}" "tarnwick.exe"
  DeleteRegKey /ifempty HKCU "${BROWSER_EMULATION_KEY}"
SectionEnd
