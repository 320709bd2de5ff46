<?xml version="1.0" encoding="UTF-8"?>
<!-- Last step of the Schematron pipeline: turns an included and expanded
     schema into an XSLT stylesheet that validates a document and writes an
     SVRL report.

     The stylesheet's version follows the parameter "version" when it is
     given, else the query binding: "xslt2" 2.0, "xslt3" 3.0, any other (or
     none) 1.0. The parameter "processor" names the processor the
     stylesheet is compiled for; it is written into the stylesheet's opening
     comment. Classic schemas and the 2025 edition are compiled alike; the
     2025 additions served are groups (every rule of a group fires on a
     node, where the first matching rule of a pattern alone fires),
     libraries, schema parameters, visit-each and the "as" of variables.

     A root other than sch:schema (a pattern, group, rule, library or any
     other part) is compiled as the schema that holds it; the namespaces in
     scope on such a root stand in for the sch:ns declarations it lacks.

     Patterns run over the document one after another, each in a mode of
     its own that visits every attribute and node; in a pattern, a node
     fires the first rule whose context matches it. Locations are written
     as fn:path() of the node concerned (the subject where one is given). -->
<xsl:stylesheet version="3.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
                xmlns:axsl="urn:x-tavrix:xslt"
                xmlns:xs="http://www.w3.org/2001/XMLSchema"
                xmlns:sch="http://purl.oclc.org/dsdl/schematron"
                xmlns:svrl="http://purl.oclc.org/dsdl/svrl"
                xmlns:tvx="urn:x-tavrix:schematron"
                exclude-result-prefixes="xs sch tvx">

  <xsl:namespace-alias stylesheet-prefix="axsl" result-prefix="xsl"/>
  <xsl:output method="xml" indent="yes"/>

  <xsl:param name="processor" as="xs:string" select="''"/>
  <xsl:param name="version" as="xs:string" select="''"/>

  <xsl:template match="/">
    <xsl:apply-templates select="." mode="tvx:compile"/>
  </xsl:template>

  <xsl:template match="document-node()" mode="tvx:compile">
    <xsl:apply-templates select="*" mode="tvx:compile"/>
  </xsl:template>

  <xsl:template match="*" mode="tvx:compile">
    <xsl:variable name="root" select="."/>
    <xsl:variable name="binding" select="string(@queryBinding)"/>
    <xsl:variable name="xslt-version"
                  select="if ($version ne '') then $version
                          else if ($binding eq 'xslt2') then '2.0'
                          else if ($binding eq 'xslt3') then '3.0' else '1.0'"/>
    <xsl:variable name="phase" select="tvx:phase($root)"/>
    <xsl:variable name="patterns" as="element()*" select="tvx:patterns($root, $phase)"/>
    <axsl:stylesheet version="{$xslt-version}">
      <xsl:choose>
        <xsl:when test="self::sch:schema">
          <xsl:for-each select="sch:ns">
            <xsl:namespace name="{@prefix}" select="string(@uri)"/>
          </xsl:for-each>
        </xsl:when>
        <xsl:otherwise>
          <xsl:for-each select="in-scope-prefixes(.)[. ne '' and not(. = ('xml', 'xsl', 'axsl', 'svrl'))]">
            <xsl:namespace name="{.}" select="namespace-uri-for-prefix(., $root)"/>
          </xsl:for-each>
          <xsl:for-each select=".//sch:ns">
            <xsl:namespace name="{@prefix}" select="string(@uri)"/>
          </xsl:for-each>
        </xsl:otherwise>
      </xsl:choose>
      <xsl:comment select="concat(' Compiled from a Schematron schema', if ($processor ne '') then concat(' for ', $processor) else '', ' ')"/>
      <xsl:apply-templates select="xsl:import" mode="tvx:copy"/>
      <axsl:output method="xml" indent="no"/>
      <xsl:apply-templates select="xsl:*[not(self::xsl:import)]" mode="tvx:copy"/>
      <xsl:apply-templates select="sch:param" mode="tvx:global"/>
      <xsl:apply-templates select="sch:let, $phase/sch:let" mode="tvx:global"/>
      <axsl:template match="/">
        <svrl:schematron-output>
          <xsl:for-each select="sch:title">
            <xsl:attribute name="title" select="tvx:avt(normalize-space(.))"/>
          </xsl:for-each>
          <xsl:for-each select="@schemaVersion">
            <xsl:attribute name="schemaVersion" select="tvx:avt(.)"/>
          </xsl:for-each>
          <xsl:for-each select="$phase/@id">
            <xsl:attribute name="phase" select="tvx:avt(.)"/>
          </xsl:for-each>
          <xsl:for-each select="sch:ns">
            <svrl:ns-prefix-in-attribute-values prefix="{tvx:avt(@prefix)}" uri="{tvx:avt(@uri)}"/>
          </xsl:for-each>
          <xsl:for-each select="$patterns">
            <xsl:variable name="index" select="position()"/>
            <svrl:active-pattern>
              <xsl:for-each select="@id">
                <xsl:attribute name="id" select="tvx:avt(.)"/>
              </xsl:for-each>
              <xsl:for-each select="sch:title">
                <xsl:attribute name="name" select="tvx:avt(normalize-space(.))"/>
              </xsl:for-each>
            </svrl:active-pattern>
            <xsl:variable name="documents" select="if (@documents) then concat('for $tvx-uri in (', @documents, ') return doc(resolve-uri(string($tvx-uri), base-uri(/)))') else '/'"/>
            <xsl:choose>
              <xsl:when test="self::sch:group">
                <xsl:for-each select="sch:rule[not(@abstract = 'true')]">
                  <axsl:apply-templates select="{$documents}" mode="tvx-M{$index}-{position()}"/>
                </xsl:for-each>
              </xsl:when>
              <xsl:otherwise>
                <axsl:apply-templates select="{$documents}" mode="tvx-M{$index}"/>
              </xsl:otherwise>
            </xsl:choose>
          </xsl:for-each>
        </svrl:schematron-output>
      </axsl:template>
      <xsl:for-each select="$patterns">
        <xsl:variable name="index" select="position()"/>
        <xsl:variable name="group" select="exists(self::sch:group)"/>
        <xsl:variable name="rules" select="sch:rule[not(@abstract = 'true')]"/>
        <xsl:for-each select="$rules">
          <xsl:variable name="mode" select="if ($group) then concat('tvx-M', $index, '-', position()) else concat('tvx-M', $index)"/>
          <xsl:apply-templates select="." mode="tvx:rule">
            <xsl:with-param name="mode" select="$mode"/>
            <xsl:with-param name="priority" select="count($rules) - position() + 1"/>
          </xsl:apply-templates>
          <xsl:if test="$group">
            <xsl:call-template name="tvx:walk">
              <xsl:with-param name="mode" select="$mode"/>
            </xsl:call-template>
          </xsl:if>
        </xsl:for-each>
        <xsl:if test="not($group)">
          <xsl:call-template name="tvx:walk">
            <xsl:with-param name="mode" select="concat('tvx-M', $index)"/>
          </xsl:call-template>
        </xsl:if>
      </xsl:for-each>
    </axsl:stylesheet>
  </xsl:template>

  <!-- The phase the schema names as its default, or nothing for all patterns. -->
  <xsl:function name="tvx:phase" as="element(sch:phase)?">
    <xsl:param name="root" as="element()"/>
    <xsl:variable name="name" select="string($root/@defaultPhase)"/>
    <xsl:choose>
      <xsl:when test="$name = ('', '#ALL', '#DEFAULT')"/>
      <xsl:when test="exists($root/sch:phase[@id = $name])">
        <xsl:sequence select="($root/sch:phase[@id = $name])[1]"/>
      </xsl:when>
      <xsl:otherwise>
        <xsl:sequence select="error(QName('urn:x-tavrix:schematron', 'phase'), concat('The phase ', $name, ' does not exist'))"/>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:function>

  <!-- The patterns and groups that run, in document order. -->
  <xsl:function name="tvx:patterns" as="element()*">
    <xsl:param name="root" as="element()"/>
    <xsl:param name="phase" as="element(sch:phase)?"/>
    <xsl:variable name="all" as="element()*"
                  select="if ($root[self::sch:pattern or self::sch:group]) then $root
                          else if ($root[self::sch:rule]) then ()
                          else $root//(sch:pattern | sch:group)[not(@abstract = 'true')][not(ancestor::sch:pattern | ancestor::sch:group)]"/>
    <xsl:sequence select="if (empty($phase)) then $all else $all[@id = $phase/sch:active/@pattern]"/>
  </xsl:function>

  <!-- A text written into an attribute value template of the compiled stylesheet. -->
  <xsl:function name="tvx:avt" as="xs:string">
    <xsl:param name="text" as="xs:string"/>
    <xsl:sequence select="replace(replace($text, '\{', '{{'), '\}', '}}')"/>
  </xsl:function>

  <xsl:template name="tvx:walk">
    <xsl:param name="mode" as="xs:string"/>
    <axsl:template match="text()" priority="-1" mode="{$mode}"/>
    <axsl:template match="@* | node()" priority="-2" mode="{$mode}">
      <axsl:apply-templates select="@* | node()" mode="{$mode}"/>
    </axsl:template>
  </xsl:template>

  <xsl:template match="sch:rule" mode="tvx:rule">
    <xsl:param name="mode" as="xs:string"/>
    <xsl:param name="priority" as="xs:integer"/>
    <axsl:template match="{@context}" priority="{$priority}" mode="{$mode}">
      <svrl:fired-rule context="{tvx:avt(@context)}">
        <xsl:for-each select="@id | @role | @flag">
          <xsl:attribute name="{local-name()}" select="tvx:avt(.)"/>
        </xsl:for-each>
      </svrl:fired-rule>
      <xsl:apply-templates select="../sch:let, sch:let" mode="tvx:local"/>
      <xsl:choose>
        <xsl:when test="@visit-each">
          <axsl:for-each select="{@visit-each}">
            <xsl:apply-templates select="sch:assert | sch:report" mode="tvx:check"/>
          </axsl:for-each>
        </xsl:when>
        <xsl:otherwise>
          <xsl:apply-templates select="sch:assert | sch:report" mode="tvx:check"/>
        </xsl:otherwise>
      </xsl:choose>
      <axsl:apply-templates select="@* | node()" mode="{$mode}"/>
    </axsl:template>
  </xsl:template>

  <xsl:template match="sch:assert" mode="tvx:check">
    <axsl:choose>
      <axsl:when test="{@test}"/>
      <axsl:otherwise>
        <svrl:failed-assert>
          <xsl:call-template name="tvx:report-body"/>
        </svrl:failed-assert>
      </axsl:otherwise>
    </axsl:choose>
  </xsl:template>

  <xsl:template match="sch:report" mode="tvx:check">
    <axsl:if test="{@test}">
      <svrl:successful-report>
        <xsl:call-template name="tvx:report-body"/>
      </svrl:successful-report>
    </axsl:if>
  </xsl:template>

  <xsl:template name="tvx:report-body">
    <xsl:for-each select="@test | @id | @role | @flag | @see | @icon | @fpi">
      <xsl:attribute name="{local-name()}" select="tvx:avt(.)"/>
    </xsl:for-each>
    <axsl:attribute name="location">
      <axsl:value-of select="{if (@subject) then concat('path((', @subject, ')[1])') else 'path(.)'}"/>
    </axsl:attribute>
    <xsl:variable name="schema" select="ancestor::sch:schema[last()]"/>
    <xsl:for-each select="tokenize(normalize-space(@diagnostics), ' ')">
      <xsl:variable name="id" select="."/>
      <xsl:for-each select="($schema//sch:diagnostic[@id = $id])[1]">
        <svrl:diagnostic-reference diagnostic="{tvx:avt($id)}">
          <svrl:text>
            <xsl:apply-templates mode="tvx:text"/>
          </svrl:text>
        </svrl:diagnostic-reference>
      </xsl:for-each>
    </xsl:for-each>
    <svrl:text>
      <axsl:variable name="tvx-text">
        <xsl:apply-templates mode="tvx:text"/>
      </axsl:variable>
      <axsl:value-of select="normalize-space($tvx-text)"/>
    </svrl:text>
  </xsl:template>

  <xsl:template match="text()" mode="tvx:text">
    <axsl:text>
      <xsl:value-of select="."/>
    </axsl:text>
  </xsl:template>

  <xsl:template match="sch:value-of" mode="tvx:text">
    <axsl:value-of select="{@select}"/>
  </xsl:template>

  <xsl:template match="sch:name" mode="tvx:text">
    <axsl:value-of select="name({(@path, '.')[1]})"/>
  </xsl:template>

  <xsl:template match="*" mode="tvx:text">
    <xsl:apply-templates mode="tvx:text"/>
  </xsl:template>

  <xsl:template match="sch:let | sch:param" mode="tvx:global">
    <xsl:element name="{if (self::sch:param) then 'xsl:param' else 'xsl:variable'}"
                 namespace="http://www.w3.org/1999/XSL/Transform">
      <xsl:call-template name="tvx:variable"/>
    </xsl:element>
  </xsl:template>

  <xsl:template match="sch:let" mode="tvx:local">
    <axsl:variable>
      <xsl:call-template name="tvx:variable"/>
    </axsl:variable>
  </xsl:template>

  <xsl:template name="tvx:variable">
    <xsl:attribute name="name" select="@name"/>
    <xsl:for-each select="@as">
      <xsl:attribute name="as" select="."/>
    </xsl:for-each>
    <xsl:choose>
      <xsl:when test="@value">
        <xsl:attribute name="select" select="@value"/>
      </xsl:when>
      <xsl:otherwise>
        <xsl:copy-of select="node()"/>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template match="*" mode="tvx:copy">
    <xsl:copy-of select="."/>
  </xsl:template>
</xsl:stylesheet>
