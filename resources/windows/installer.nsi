; The Windows installer: a per-user installation that needs no administrator rights and runs
; silently with /S. makensis gets the paths and texts from the build (cmake/WindowsInstaller.cmake).
;   VARNELO_EXE        the executable to install, its bundle mark already set to "NSS"
;   VARNELO_ICON       the installer's and uninstaller's icon
;   VARNELO_OUTFILE    the installer to write
;   VARNELO_VERSION    x.y.z
;   VARNELO_PUBLISHER  the publisher's name
;   VARNELO_COPYRIGHT  the copyright notice

Unicode true
Target amd64-unicode
RequestExecutionLevel user
SetCompressor /SOLID lzma
ManifestDPIAware true

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\com.varnelo.desktop"

Name "Varnelo"
OutFile "${VARNELO_OUTFILE}"
Icon "${VARNELO_ICON}"
UninstallIcon "${VARNELO_ICON}"
InstallDir "$LOCALAPPDATA\Programs\Varnelo"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
ShowInstDetails nevershow
ShowUninstDetails nevershow

VIProductVersion "${VARNELO_VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "Varnelo"
VIAddVersionKey /LANG=1033 "FileDescription" "Varnelo Setup"
VIAddVersionKey /LANG=1033 "CompanyName" "${VARNELO_PUBLISHER}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "${VARNELO_COPYRIGHT}"
VIAddVersionKey /LANG=1033 "FileVersion" "${VARNELO_VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VARNELO_VERSION}"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "Varnelo"
    SetOutPath "$INSTDIR"
    File "/oname=varnelo.exe" "${VARNELO_EXE}"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    CreateShortCut "$SMPROGRAMS\Varnelo.lnk" "$INSTDIR\varnelo.exe"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Varnelo"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VARNELO_VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${VARNELO_PUBLISHER}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\varnelo.exe"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
    Delete "$INSTDIR\varnelo.exe"
    Delete "$INSTDIR\uninstall.exe"
    Delete "$SMPROGRAMS\Varnelo.lnk"
    RMDir "$INSTDIR"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
