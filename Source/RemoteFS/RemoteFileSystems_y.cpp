#include "RemoteFS/RemoteFileSystems_y.h"

#include "IO/URLSyntax_y.h"
#include "RemoteFS/FTPSFileSystem_y.h"
#include "RemoteFS/SFTPFileSystem_y.h"
#include "RemoteFS/WebDAVFileSystem_y.h"
#include "RemoteFS/ZipFileSystem_y.h"

void RegisterRemoteFileSystems() {
  RegisterZipFileSystems();
  FileSystems()->setFileSystems(CyURLSyntax::PROTOCOL_FTPS(), New<CyFTPSFileSystem>());
  FileSystems()->setFileSystems(CyURLSyntax::PROTOCOL_SFTP(), New<CySFTPFileSystem>());
  FileSystems()->setFileSystems(CyURLSyntax::PROTOCOL_HTTP(), New<CyWebDAVFileSystem>());
  FileSystems()->setFileSystems(CyURLSyntax::PROTOCOL_HTTPS(), New<CyWebDAVFileSystem>());
}

void UnregisterRemoteFileSystems() {
  for (const String& P :
       {CyURLSyntax::PROTOCOL_ZIP_FILE(), CyURLSyntax::PROTOCOL_ZIP_FILE_NETWORK(), CyURLSyntax::PROTOCOL_ZIP_FTPS(),
        CyURLSyntax::PROTOCOL_ZIP_HTTP(), CyURLSyntax::PROTOCOL_ZIP_HTTPS(), CyURLSyntax::PROTOCOL_ZIP_SFTP(),
        CyURLSyntax::PROTOCOL_FTPS(), CyURLSyntax::PROTOCOL_SFTP(), CyURLSyntax::PROTOCOL_HTTP(),
        CyURLSyntax::PROTOCOL_HTTPS()})
    FileSystems()->setFileSystems(P, nullptr);
}
