; The Windows installer: the VST3, the VST2, the Standalone and the renderer, the factory presets and
; the manual, and an uninstaller registered with Windows. Built on Linux by Debian's makensis through
; make-installer.sh, which gives:
;   VERSION      the product's version (x.y.z)
;   PACKAGE      the Windows package folder (as in the zip: the plug-ins, programs, Presets\, manual)
;   PRESETS_TOOL vireldo-presets.exe, which puts the presets and the manual into the user's folders
;   GENERATED    a folder with identity.nsh (names from cmake/Identity.cmake) and payload.nsh (the
;                package's file trees as install and remove macros, and the manual's name)
;   LICENSE_FILE the licence shown before anything is installed
;   OUTFILE      the setup program to write
;
; Command line: /S silent, /D=<program folder> (last, unquoted), /VST2DIR=<folder>.

Target amd64-unicode
Unicode true
ManifestDPIAware true
RequestExecutionLevel admin
SetCompressor /SOLID lzma
; The plug-ins and programs share most of their bytes (the window's pictures): a dictionary larger
; than one of them stores those bytes once.
SetCompressorDictSize 64
; The same payload gives the same installer, byte for byte: no file times are stored.
SetDateSave off
; A file that cannot be written (a host still has the plug-in loaded, say) fails the install; by
; default NSIS would skip it and report success.
AllowSkipFiles off
SetOverwrite on

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include Sections.nsh

!include "${GENERATED}/identity.nsh"
!include "${GENERATED}/payload.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${COMPANY} ${PRODUCT}"
!define PRODUCT_KEY "Software\${COMPANY}\${PRODUCT}"
!define VST3_BUNDLE "$COMMONFILES64\VST3\${PRODUCT}.vst3"
; Inside the program folder: where vireldo-presets installs the user's presets from, and back.
!define PRESET_TREE "Factory Presets"
!define START_MENU "$SMPROGRAMS\${PRODUCT}"

Name "${PRODUCT}"
Caption "${PRODUCT} ${VERSION} Setup"
OutFile "${OUTFILE}"
BrandingText "${COMPANY} ${PRODUCT} ${VERSION}"
InstallDir "$PROGRAMFILES64\${COMPANY}\${PRODUCT}"
; An update goes where the installed version is.
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "CompanyName" "${COMPANY}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "${PRODUCT} ${VERSION} Setup"
VIAddVersionKey "LegalCopyright" "${COMPANY}, GPL-3.0-or-later"

Var Vst2Dir

;--------------------------------------------------------------------------------------------------
; Pages

!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_SMALLDESC

; The GPL asks for no agreement: the page informs, its button goes on.
!define MUI_LICENSEPAGE_TEXT_TOP "${PRODUCT} is free software under the GNU General Public License:"
!define MUI_LICENSEPAGE_TEXT_BOTTOM "You may use, share and change ${PRODUCT} under these terms."
!define MUI_LICENSEPAGE_BUTTON "$(^NextBtn)"
!insertmacro MUI_PAGE_LICENSE "${LICENSE_FILE}"

!insertmacro MUI_PAGE_COMPONENTS

!define MUI_PAGE_HEADER_SUBTEXT "Choose the folder for the Standalone program, the renderer and the uninstaller."
!define MUI_DIRECTORYPAGE_TEXT_TOP "The Standalone program, the renderer tz7351-render.exe and the uninstaller go into this folder. The VST3 plug-in always goes into the common VST3 folder every host scans ($COMMONFILES64\VST3)."
!insertmacro MUI_PAGE_DIRECTORY

!define MUI_PAGE_HEADER_TEXT "VST2 Plug-in Folder"
!define MUI_PAGE_HEADER_SUBTEXT "Choose the folder your host scans for VST2 plug-ins."
!define MUI_DIRECTORYPAGE_TEXT_TOP "The VST2 plug-in (${PRODUCT}.dll) goes into this folder. Choose the folder your host scans for VST2 plug-ins (see its plug-in settings); an update keeps the folder chosen here."
!define MUI_DIRECTORYPAGE_TEXT_DESTINATION "VST2 plug-in folder"
!define MUI_DIRECTORYPAGE_VARIABLE $Vst2Dir
!define MUI_PAGE_CUSTOMFUNCTION_PRE SkipVst2PageUnlessChosen
!insertmacro MUI_PAGE_DIRECTORY

!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_TEXT "${PRODUCT} ${VERSION} is installed. Let your host scan for new plug-ins; the factory presets are in the plug-in's preset menu and the manual in its File menu."
!insertmacro MUI_PAGE_FINISH

!define MUI_UNCONFIRMPAGE_TEXT_TOP "${PRODUCT} will be removed from your computer. Presets you saved or changed stay in your Documents folder."
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"

;--------------------------------------------------------------------------------------------------
; Installing

Function .onInit
    SetRegView 64
    ; Start menu entries for every user of the machine.
    SetShellVarContext all

    ; The VST2 folder: the one given on the command line, else the one chosen for the installed
    ; version, else the folder the machine's hosts share (Steinberg's VSTPluginsPath, which hosts
    ; and many plug-in installers write), else C:\Program Files\VSTPlugins: the folder the common
    ; hosts (Reaper, Cubase, FL Studio, Ableton Live's suggestion) scan or offer first for 64-bit
    ; VST2 plug-ins.
    ReadRegStr $Vst2Dir HKLM "${PRODUCT_KEY}" "Vst2Dir"
    ${If} $Vst2Dir == ""
        ReadRegStr $Vst2Dir HKLM "Software\VST" "VSTPluginsPath"
    ${EndIf}
    ${If} $Vst2Dir == ""
        StrCpy $Vst2Dir "$PROGRAMFILES64\VSTPlugins"
    ${EndIf}

    ${GetParameters} $0
    ClearErrors
    ${GetOptions} $0 "/VST2DIR=" $1
    ${IfNot} ${Errors}
    ${AndIf} $1 != ""
        StrCpy $Vst2Dir $1
    ${EndIf}
FunctionEnd

; The installed version is removed first, by its own uninstaller, wherever it is: files the new
; version no longer has do not stay behind, a program folder chosen anew leaves no old copy, and
; presets the user changed stay (the uninstaller keeps them). Run from its folder (_?=) it waits
; until it is done, and leaves itself behind for this to delete.
Function RemoveInstalledVersion
    ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $0 == ""
    ${OrIfNot} ${FileExists} "$0\uninstall.exe"
        Return
    ${EndIf}

    DetailPrint "Removing the installed version from $0"
    ExecWait '"$0\uninstall.exe" /S _?=$0' $1
    ${If} $1 != 0
        Abort "The installed version in $0 could not be removed (its uninstaller ended with $1)."
    ${EndIf}
    Delete "$0\uninstall.exe"
    RMDir "$0"
    RMDir "$PROGRAMFILES64\${COMPANY}"
FunctionEnd

; Always: the uninstaller, the presets tool and the registration, written before anything else, so
; that whatever an interrupted install leaves can be removed.
Section "-Core" SecCore
    SectionIn RO
    Call RemoveInstalledVersion

    SetOutPath "$INSTDIR"
    File "${PRESETS_TOOL}"
    WriteUninstaller "$INSTDIR\uninstall.exe"

    WriteRegStr HKLM "${PRODUCT_KEY}" "InstallDir" "$INSTDIR"
    WriteRegStr HKLM "${PRODUCT_KEY}" "Version" "${VERSION}"

    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${COMPANY}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "URLInfoAbout" "${WEBSITE}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\uninstall.exe"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1

    CreateDirectory "${START_MENU}"
    CreateShortcut "${START_MENU}\Uninstall ${PRODUCT}.lnk" "$INSTDIR\uninstall.exe"
SectionEnd

Section "VST3 plug-in" SecVst3
    !insertmacro InstallTree_vst3 "${VST3_BUNDLE}"
SectionEnd

Section "VST2 plug-in" SecVst2
    ; Recorded first: the uninstaller finds the plug-in by it.
    WriteRegStr HKLM "${PRODUCT_KEY}" "Vst2Dir" "$Vst2Dir"
    SetOutPath "$Vst2Dir"
    File "${PACKAGE}/${PRODUCT}.dll"
SectionEnd

Section "Standalone and renderer" SecPrograms
    SetOutPath "$INSTDIR"
    File "${PACKAGE}/${PRODUCT}.exe"
    File "${PACKAGE}/tz7351-render.exe"
    CreateShortcut "${START_MENU}\${PRODUCT}.lnk" "$INSTDIR\${PRODUCT}.exe"
SectionEnd

Section "Factory presets and manual" SecContent
    !insertmacro InstallTree_presets "$INSTDIR\${PRESET_TREE}"
    SetOutPath "$INSTDIR"
    File "${PACKAGE}/${MANUAL}"
    CreateShortcut "${START_MENU}\${PRODUCT} Manual.lnk" "$INSTDIR\${MANUAL}"

    ; Into the user's Documents by the product's own rule: a preset the user changed is kept. The
    ; paths are given relative to the program folder (the working folder here), so that a folder
    ; name the tool's command line cannot carry (outside the system's code page) still works.
    nsExec::ExecToLog '"$INSTDIR\vireldo-presets.exe" install "${PRESET_TREE}" "${MANUAL}"'
    Pop $0
    SetOutPath "$TEMP"
    ${If} $0 != 0
        Abort "The factory presets and the manual could not be put into your Documents folder (vireldo-presets: $0)."
    ${EndIf}
SectionEnd

!macro AddSizeOfSection SECTION
    ${If} ${SectionIsSelected} ${SECTION}
        SectionGetSize ${SECTION} $1
        IntOp $0 $0 + $1
    ${EndIf}
!macroend

; Last: the size Apps & features shows, of what was chosen (KB).
Section "-Size"
    StrCpy $0 0
    !insertmacro AddSizeOfSection ${SecCore}
    !insertmacro AddSizeOfSection ${SecVst3}
    !insertmacro AddSizeOfSection ${SecVst2}
    !insertmacro AddSizeOfSection ${SecPrograms}
    !insertmacro AddSizeOfSection ${SecContent}
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; The VST2 folder's page, only when the VST2 plug-in is chosen.
Function SkipVst2PageUnlessChosen
    ${IfNot} ${SectionIsSelected} ${SecVst2}
        Abort
    ${EndIf}
FunctionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
    !insertmacro MUI_DESCRIPTION_TEXT ${SecVst3} "The VST3 plug-in, into the VST3 folder every host scans ($COMMONFILES64\VST3)."
    !insertmacro MUI_DESCRIPTION_TEXT ${SecVst2} "The VST2 plug-in, for hosts without VST3, into a folder you choose next."
    !insertmacro MUI_DESCRIPTION_TEXT ${SecPrograms} "The Standalone program (Start menu) and the offline renderer tz7351-render.exe."
    !insertmacro MUI_DESCRIPTION_TEXT ${SecContent} "The factory presets and the user manual, into Documents\${COMPANY}; presets you changed are kept."
!insertmacro MUI_FUNCTION_DESCRIPTION_END

;--------------------------------------------------------------------------------------------------
; Uninstalling

Function un.onInit
    SetRegView 64
    SetShellVarContext all
FunctionEnd

Section "Uninstall"
    ; The user's copies first, while their source is still here: only those still as installed go.
    ${If} ${FileExists} "$INSTDIR\${PRESET_TREE}\*.*"
        SetOutPath "$INSTDIR"
        nsExec::ExecToLog '"$INSTDIR\vireldo-presets.exe" remove "${PRESET_TREE}" "${MANUAL}"'
        Pop $0
        ${If} $0 != 0
            DetailPrint "Some presets or the manual could not be removed from your Documents folder (vireldo-presets: $0)."
        ${EndIf}
        ; Out of the folder, so that it can be removed.
        SetOutPath "$TEMP"
    ${EndIf}

    !insertmacro RemoveTree_presets "$INSTDIR\${PRESET_TREE}"
    Delete "$INSTDIR\${MANUAL}"
    Delete "$INSTDIR\${PRODUCT}.exe"
    Delete "$INSTDIR\tz7351-render.exe"
    Delete "$INSTDIR\vireldo-presets.exe"

    !insertmacro RemoveTree_vst3 "${VST3_BUNDLE}"
    ReadRegStr $0 HKLM "${PRODUCT_KEY}" "Vst2Dir"
    ${If} $0 != ""
        Delete "$0\${PRODUCT}.dll"
    ${EndIf}

    Delete "${START_MENU}\${PRODUCT}.lnk"
    Delete "${START_MENU}\${PRODUCT} Manual.lnk"
    Delete "${START_MENU}\Uninstall ${PRODUCT}.lnk"
    RMDir "${START_MENU}"

    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    RMDir "$PROGRAMFILES64\${COMPANY}"

    DeleteRegKey HKLM "${PRODUCT_KEY}"
    DeleteRegKey /ifempty HKLM "Software\${COMPANY}"
    ; Last: once the entry is gone, the uninstall is over.
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
