; The per-user installer: no administrator rights, everything under the
; user's own profile and HKEY_CURRENT_USER. Built by packaging/CMakeLists.txt:
;   makensis -INPUTCHARSET UTF8 -DVERSION=1.2.3.4 -DSTAGE=DIR -DICON=FILE
;            -DOUTFILE=FILE packaging/morvane.nsi
; where STAGE holds the files of the release.

Unicode true
Target amd64-unicode
RequestExecutionLevel user
ManifestDPIAware true
SetCompressor /SOLID lzma
; The files' times are left out, so that the same files make the same
; installer; installed files take the time they are installed at.
SetDateSave off

!include "LogicLib.nsh"
!include "MUI2.nsh"
!include "nsDialogs.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Morvane"
; The Explorer entry on every file.
!define VERB_KEY "Software\Classes\*\shell\Morvane"
!define VERB_TEXT "用 Morvane 加密或解密"

Name "Morvane"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Morvane"
; An upgrade goes where the installed version is.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "Morvane ${VERSION}"

VIProductVersion "${VERSION}"
VIFileVersion "${VERSION}"
VIAddVersionKey /LANG=2052 "ProductName" "Morvane"
VIAddVersionKey /LANG=2052 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=2052 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=2052 "FileDescription" "Morvane 安装程序"
VIAddVersionKey /LANG=2052 "CompanyName" "Kelto"
VIAddVersionKey /LANG=2052 "LegalCopyright" "MIT License"

; The final path of a folder, which may not exist yet: that of the nearest
; folder on its path that does, as the system resolves every link and
; junction on the way, followed by the rest of the path, which the
; installer will make as plain folders. A name on the path that is there
; but leads nowhere (a link to a folder not yet made) is no plain folder to
; be made: the path is then not told, as it is when a folder on it cannot
; be opened. Takes a full path from the stack and leaves there the final
; path, or "" when it cannot be told.
Function finalPathOf
    Exch $R0
    Push $R1
    Push $R2
    Push $R3
    Push $R4
    StrCpy $R1 ""
    ${Do}
        ; FILE_READ_ATTRIBUTES, shared with all, OPEN_EXISTING, a folder too.
        System::Call 'kernel32::CreateFileW(w R0, i 0x80, i 7, p 0, i 3, i 0x02000000, p 0) p .R2 ?e'
        Pop $R3
        ${If} $R2 P<> -1
            ${Break}
        ${EndIf}
        ; Only a name that is not there at all is one still to be made.
        ${If} $R3 <> 2
        ${AndIf} $R3 <> 3
            Goto untold
        ${EndIf}
        ; The same, the link itself where it is one.
        System::Call 'kernel32::CreateFileW(w R0, i 0x80, i 7, p 0, i 3, i 0x02200000, p 0) p .R2'
        ${If} $R2 P<> -1
            System::Call 'kernel32::CloseHandle(p R2)'
            Goto untold
        ${EndIf}
        ; Its last part goes before the rest; a drive's root has no parent.
        StrLen $R3 $R0
        ${If} $R3 <= 3
            Goto untold
        ${EndIf}
        ${Do}
            IntOp $R3 $R3 - 1
            ${If} $R3 < 2
                Goto untold
            ${EndIf}
            StrCpy $R4 $R0 1 $R3
        ${LoopUntil} $R4 == "\"
        StrCpy $R4 $R0 "" $R3
        StrCpy $R1 "$R4$R1"
        StrCpy $R0 $R0 $R3
        ${If} $R3 == 2
            StrCpy $R0 "$R0\"
        ${EndIf}
    ${Loop}
    System::Call 'kernel32::GetFinalPathNameByHandleW(p R2, w .R3, i ${NSIS_MAX_STRLEN}, i 0) i .R4'
    System::Call 'kernel32::CloseHandle(p R2)'
    ${If} $R4 < 1
    ${OrIf} $R4 >= ${NSIS_MAX_STRLEN}
        Goto untold
    ${EndIf}
    StrCpy $R4 $R3 4
    ${If} $R4 == "\\?\"
        StrCpy $R3 $R3 "" 4
    ${EndIf}
    StrCpy $R4 $R3 1 -1
    ${If} $R4 == "\"
        StrCpy $R3 $R3 -1
    ${EndIf}
    StrCpy $R0 "$R3$R1"
    Goto told
untold:
    StrCpy $R0 ""
told:
    Pop $R4
    Pop $R3
    Pop $R2
    Pop $R1
    Exch $R0
FunctionEnd

; Only a folder in the user's profile may hold the programs: another user
; must be unable to change what this user's shortcut and Explorer entry
; start. One elsewhere, such as C:\Morvane, takes the rights of what holds
; it, which on a system drive let every signed-in user change what is in
; it; one in the profile takes the profile's, this user's own. Refused
; rather than given rights of its own: such a folder may be there already,
; shared on purpose, with others' files in it, whose rights are not ours to
; narrow. The path is taken whole first, so that no ".." leads out of the
; profile, and then as the system resolves it, so that no junction or link
; in the profile leads out of it either; the profile's own path is resolved
; in the same way. $0 is left empty when the folder may be used, else it
; says why not.
Function checkInstallFolder
    StrCpy $0 ""
    System::Call 'kernel32::GetFullPathNameW(w "$INSTDIR", i ${NSIS_MAX_STRLEN}, w .r1, p 0) i .r2'
    ; LOCALAPPDATA, where the default folder is, lies in the profile unless
    ; the machine's policy put it elsewhere, and is the user's own either way.
    ${If} $2 > 0
    ${AndIf} $2 < ${NSIS_MAX_STRLEN}
        Push $1
        Call finalPathOf
        Pop $1
        ${If} $1 != ""
            ${ForEach} $3 0 1 + 1
                ${If} $3 == 0
                    Push "$PROFILE"
                ${Else}
                    Push "$LOCALAPPDATA"
                ${EndIf}
                Call finalPathOf
                Pop $4
                ${If} $4 != ""
                    StrLen $5 "$4\"
                    StrCpy $6 $1 $5
                    ${If} $6 == "$4\"
                        Return
                    ${EndIf}
                ${EndIf}
            ${Next}
        ${EndIf}
    ${EndIf}
    StrCpy $0 "Morvane 只能安装在您自己的用户文件夹（$PROFILE）之中：其他位置的文件夹（如 C:\Morvane）通常允许这台电脑的其他用户修改其中的程序。"
FunctionEnd

Function leaveInstallFolder
    Call checkInstallFolder
    ${If} $0 != ""
        MessageBox MB_OK|MB_ICONEXCLAMATION "$0"
        Abort
    ${EndIf}
FunctionEnd

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\morvane.exe"
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE leaveInstallFolder
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
UninstPage custom un.forgetPasswordPage un.leaveForgetPasswordPage
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "SimpChinese"

; A running program's file cannot be replaced or deleted; going on would leave
; a mixed or half-removed installation. The user may close it and retry; a
; silent run ends at once with exit code 2 and changes nothing.
!macro REFUSE_WHILE_IN_USE FILE
    ${Do}
        ClearErrors
        ${IfNot} ${FileExists} "${FILE}"
            ${Break}
        ${EndIf}
        FileOpen $0 "${FILE}" a
        ${IfNot} ${Errors}
            FileClose $0
            ${Break}
        ${EndIf}
        ${If} ${Cmd} `MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "Morvane 正在运行。请先关闭它，再点“重试”。" /SD IDCANCEL IDCANCEL`
            Abort "Morvane 正在运行，未做任何改动。"
        ${EndIf}
    ${Loop}
!macroend

!macro REFUSE_WHILE_RUNNING
    !insertmacro REFUSE_WHILE_IN_USE "$INSTDIR\morvane.exe"
    !insertmacro REFUSE_WHILE_IN_USE "$INSTDIR\morvane-cli.exe"
!macroend

Section
    SetShellVarContext current
    ; A silent run has no folder page: a refused folder ends it at once
    ; with exit code 2, nothing changed.
    Call checkInstallFolder
    ${If} $0 != ""
        Abort "$0"
    ${EndIf}
    !insertmacro REFUSE_WHILE_RUNNING

    SetOutPath "$INSTDIR"
    File "${STAGE}/morvane.exe"
    File "${STAGE}/morvane-cli.exe"
    File "${STAGE}/使用说明.txt"
    File "${STAGE}/LICENSE.txt"
    File "${STAGE}/libsodium-LICENSE.txt"
    WriteUninstaller "$INSTDIR\uninstall.exe"

    CreateShortcut "$SMPROGRAMS\Morvane.lnk" "$INSTDIR\morvane.exe" "" \
        "$INSTDIR\morvane.exe" 0 SW_SHOWNORMAL "" "可加密任意文件"

    ; Both paths quoted: a file's name, spaces and all, arrives as the one
    ; argument and cannot reach the program's path.
    WriteRegStr HKCU "${VERB_KEY}" "" "${VERB_TEXT}"
    WriteRegStr HKCU "${VERB_KEY}" "Icon" "$INSTDIR\morvane.exe"
    WriteRegStr HKCU "${VERB_KEY}\command" "" '"$INSTDIR\morvane.exe" "%1"'

    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Morvane"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Kelto"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\morvane.exe"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
    SectionGetSize 0 $0
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; The remembered password (HKCU\software\kelto, src/password_memory/
; registry_names.h) is the user's: it stays unless the user ticks the box
; on this page, so that a later installation finds it. A silent uninstall
; shows no page and keeps it.
Var ForgetPassword
Var ForgetPasswordBox

Function un.forgetPasswordPage
    !insertmacro MUI_HEADER_TEXT "记住的密码" "选择是否同时删除记住的密码。"
    nsDialogs::Create 1018
    Pop $0
    ${NSD_CreateCheckbox} 0 0 100% 12u "同时删除记住的密码(&D)"
    Pop $ForgetPasswordBox
    ${If} $ForgetPassword == ${BST_CHECKED}
        ${NSD_Check} $ForgetPasswordBox
    ${EndIf}
    ${NSD_CreateLabel} 0 20u 100% 36u "Morvane 为当前 Windows 用户记住的密码保存在注册表中。不勾选时保留它：以后再安装的 Morvane 启动时仍会把它填入密码框。"
    Pop $0
    nsDialogs::Show
FunctionEnd

Function un.leaveForgetPasswordPage
    ${NSD_GetState} $ForgetPasswordBox $ForgetPassword
FunctionEnd

; Files are removed by name, and the folder only when that leaves it empty:
; the user may have chosen a folder that holds files of their own.
Section "Uninstall"
    SetShellVarContext current
    !insertmacro REFUSE_WHILE_RUNNING

    Delete "$INSTDIR\morvane.exe"
    Delete "$INSTDIR\morvane-cli.exe"
    Delete "$INSTDIR\使用说明.txt"
    Delete "$INSTDIR\LICENSE.txt"
    Delete "$INSTDIR\libsodium-LICENSE.txt"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"

    Delete "$SMPROGRAMS\Morvane.lnk"
    DeleteRegKey HKCU "${VERB_KEY}"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"

    ${If} $ForgetPassword == ${BST_CHECKED}
        DeleteRegValue HKCU "software\kelto" "password"
        DeleteRegValue HKCU "software\kelto" "storeKey"
        ; The key goes only when nothing else is left in it.
        DeleteRegKey /ifempty HKCU "software\kelto"
    ${EndIf}
SectionEnd
