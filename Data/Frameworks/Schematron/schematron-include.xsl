<?xml version="1.0" encoding="UTF-8"?>
<!-- First step of the Schematron pipeline: resolves the schema's
     inclusions. An sch:include is replaced by the element it references
     (the root element of the document, or the element whose id is the
     fragment); an sch:extends with an href is replaced by the children of
     that element. Inclusions are resolved again inside what they bring in,
     against the including file's own location; a file that includes itself,
     directly or through others, is refused.

     On failure the step writes one structured message and stops. The
     message splits at five hyphens into seven pieces: a caption, the reason, the
     reason's documentation, the reason's identifier, the URL of the file
     that holds the failing reference and the path of that reference in the
     file; the last piece is empty. -->
<xsl:stylesheet version="3.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
                xmlns:xs="http://www.w3.org/2001/XMLSchema"
                xmlns:sch="http://purl.oclc.org/dsdl/schematron"
                xmlns:tvx="urn:x-tavrix:schematron"
                exclude-result-prefixes="xs tvx">

  <xsl:template match="/">
    <xsl:apply-templates select="." mode="tvx:include"/>
  </xsl:template>

  <xsl:template match="@* | node()" mode="tvx:include">
    <xsl:copy>
      <xsl:apply-templates select="@* | node()" mode="tvx:include"/>
    </xsl:copy>
  </xsl:template>

  <!-- The document's children go straight to the output (no document node
       is built around them), so that a trace of the step sees each node
       written while its source node is current. -->
  <xsl:template match="document-node()" mode="tvx:include">
    <xsl:apply-templates mode="tvx:include"/>
  </xsl:template>

  <xsl:template match="sch:include" mode="tvx:include">
    <xsl:param name="tvx:files" as="xs:string*" select="()" tunnel="yes"/>
    <xsl:variable name="target" as="element()" select="tvx:target(., $tvx:files)"/>
    <xsl:apply-templates select="$target" mode="tvx:include">
      <xsl:with-param name="tvx:files" select="($tvx:files, tvx:file(.))" tunnel="yes"/>
    </xsl:apply-templates>
  </xsl:template>

  <xsl:template match="sch:extends[@href]" mode="tvx:include">
    <xsl:param name="tvx:files" as="xs:string*" select="()" tunnel="yes"/>
    <xsl:variable name="target" as="element()" select="tvx:target(., $tvx:files)"/>
    <xsl:apply-templates select="$target/node()" mode="tvx:include">
      <xsl:with-param name="tvx:files" select="($tvx:files, tvx:file(.))" tunnel="yes"/>
    </xsl:apply-templates>
  </xsl:template>

  <!-- The file that holds a node, a local file's URL in its "file:///" form. -->
  <xsl:function name="tvx:file" as="xs:string">
    <xsl:param name="node" as="node()"/>
    <xsl:sequence select="replace(string((document-uri(root($node)), base-uri($node))[1]), '^file:/([^/])', 'file:///$1')"/>
  </xsl:function>

  <!-- The element an href references, or a structured message and the end of the run. -->
  <xsl:function name="tvx:target" as="element()">
    <xsl:param name="reference" as="element()"/>
    <xsl:param name="files" as="xs:string*"/>
    <xsl:variable name="href" select="string($reference/@href)"/>
    <xsl:variable name="file-part" select="if (contains($href, '#')) then substring-before($href, '#') else $href"/>
    <xsl:variable name="fragment" select="substring-after($href, '#')"/>
    <xsl:variable name="uri" as="xs:string?"
                  select="if ($file-part eq '') then tvx:file($reference)
                          else if (tvx:resolvable($file-part, $reference)) then string(resolve-uri($file-part, tvx:file($reference)))
                          else ()"/>
    <xsl:variable name="document" as="document-node()?"
                  select="if (empty($uri) or $file-part eq '') then () else if (doc-available($uri)) then doc($uri) else ()"/>
    <xsl:choose>
      <xsl:when test="$file-part ne '' and $fragment eq '' and exists($uri) and $uri = ($files, tvx:file($reference))">
        <xsl:sequence select="tvx:fail($reference, concat('The file ', $uri, ' includes itself'), 'include-cycle')"/>
      </xsl:when>
      <xsl:when test="$file-part eq '' and $fragment eq ''">
        <xsl:sequence select="tvx:fail($reference, 'The reference names no file and no element', 'include-empty')"/>
      </xsl:when>
      <xsl:when test="$file-part ne '' and empty($document)">
        <xsl:sequence select="tvx:fail($reference, concat('The file ', ($uri, $href)[1], ' cannot be read'), 'include-unreadable')"/>
      </xsl:when>
      <xsl:otherwise>
        <xsl:variable name="in" select="if ($file-part eq '') then root($reference) else $document"/>
        <xsl:variable name="found" as="element()?"
                      select="if ($fragment eq '') then $in/* else ($in//*[@id = $fragment or @xml:id = $fragment])[1]"/>
        <xsl:sequence select="if (exists($found)) then $found
                              else tvx:fail($reference, concat('The file ', ($uri, $href)[1], ' has no element with the id ', $fragment), 'include-no-id')"/>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:function>

  <xsl:function name="tvx:resolvable" as="xs:boolean">
    <xsl:param name="href" as="xs:string"/>
    <xsl:param name="reference" as="element()"/>
    <xsl:try select="exists(resolve-uri($href, tvx:file($reference)))">
      <xsl:catch select="false()"/>
    </xsl:try>
  </xsl:function>

  <xsl:function name="tvx:fail" as="element()">
    <xsl:param name="reference" as="element()"/>
    <xsl:param name="reason" as="xs:string"/>
    <xsl:param name="id" as="xs:string"/>
    <xsl:message select="string-join(('Schematron include', $reason, '', $id, tvx:file($reference), path($reference), ''), '-----')"/>
    <xsl:sequence select="error(QName('urn:x-tavrix:schematron', $id), $reason)"/>
  </xsl:function>
</xsl:stylesheet>
